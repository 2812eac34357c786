# The contest page as a library of its own, portable: the native tests build
# it, and so does the player. It draws on the run's tally in the player's
# core. Include this file from a CMakeLists.txt; including it again does
# nothing.
include(${CMAKE_CURRENT_LIST_DIR}/player_core.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../html/html.cmake)
if(TARGET stats_contest_page)
    return()
endif()
add_library(stats_contest_page STATIC
    ${CMAKE_CURRENT_LIST_DIR}/contest_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contest_figures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/round_chart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/html_text.cpp
)
# The module's own rules come with the core: the region table, the round
# rule and the round check's warning (stats_log, which brings stats_rules).
target_link_libraries(stats_contest_page PUBLIC stats_player_core stats_html)
target_include_directories(stats_contest_page PUBLIC ${PROJECT_SOURCE_DIR})

# The contest page as a library of its own, portable: the native tests build
# it, and so can the player. The refusals grouped and the log's span are
# the console's as well as the page's. Include this file from a CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/../logs/logs.cmake)
add_library(stats_contest_page STATIC
    ${CMAKE_CURRENT_LIST_DIR}/contest_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contest_figures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/round_chart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/html_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log_span.cpp
    ${CMAKE_CURRENT_LIST_DIR}/refusal_groups.cpp
)
# The module's own rules: the region table and the round (stats_log holds
# the round rule and the round check's warning; it brings stats_rules).
target_link_libraries(stats_contest_page PUBLIC stats_logs stats_log)
target_include_directories(stats_contest_page PUBLIC ${PROJECT_SOURCE_DIR})

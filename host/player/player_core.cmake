# The player's portable parts as a library of their own: the account of the
# module's answers, the tally of a run's records as they are played, and the
# report, on the log readers (stats_logs). The native tests build it, and so
# do the player and the contest page. Include this file from a
# CMakeLists.txt; including it again does nothing.
include(${CMAKE_CURRENT_LIST_DIR}/../logs/logs.cmake)
if(TARGET stats_player_core)
    return()
endif()
add_library(stats_player_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/answer_account.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_growth.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fingerprint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log_span.cpp
    ${CMAKE_CURRENT_LIST_DIR}/own_call.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_log.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/refusal_groups.cpp
    ${CMAKE_CURRENT_LIST_DIR}/report_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_tally.cpp
)
# The module's own rules, never copies: the region table (stats_rules),
# its record equality and the reasons of its rejected-QSO file (stats_log),
# the names of its files (stats_base).
target_link_libraries(stats_player_core PUBLIC stats_logs stats_log)
target_include_directories(stats_player_core PUBLIC ${PROJECT_SOURCE_DIR})

# The player's portable parts as a library of their own: the log readers
# (ADIF, Cabrillo), the mapping to the host's arguments (band plan,
# frequencies, modes, country prefix), the account of the module's answers
# and the report. The native tests build it, and so does the player.
# Include this file from a CMakeLists.txt.
add_library(stats_player_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/adif_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/answer_account.cpp
    ${CMAKE_CURRENT_LIST_DIR}/band_plan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cabrillo_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/country_prefix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_growth.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frequency.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_mode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_log.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qso_mapping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qso_time.cpp
)
# The module's own rules, never copies: the region table (stats_rules),
# its record equality and the reasons of its rejected-QSO file (stats_log),
# the names of its files (stats_base).
target_link_libraries(stats_player_core PUBLIC stats_log)
target_include_directories(stats_player_core PUBLIC ${PROJECT_SOURCE_DIR})

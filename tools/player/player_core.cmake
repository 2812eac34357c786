# The player's portable parts as a library of their own: the log readers
# (ADIF, Cabrillo) and the mapping to the host's arguments (band plan,
# frequencies, modes, country prefix). The native tests build it, and so does
# the player. Include this file from a CMakeLists.txt.
add_library(stats_player_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/adif_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/band_plan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cabrillo_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/country_prefix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frequency.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_mode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qso_mapping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qso_time.cpp
)
# The module's own rules come from its libraries, never from copies.
target_link_libraries(stats_player_core PUBLIC stats_log)

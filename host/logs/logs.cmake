# The log readers as a library of their own, portable and free of the player:
# ADIF and Cabrillo files (streamed, any of the encodings loggers write), the
# mapping of a record to the host's arguments (frequencies, modes,
# country prefix). The player, the contest robot, the native tests and the
# fuzz targets build it. Include this file from a CMakeLists.txt; including
# it again does nothing.
if(NOT TARGET stats_logs)
    add_library(stats_logs STATIC
        ${CMAKE_CURRENT_LIST_DIR}/adif_reader.cpp
        ${CMAKE_CURRENT_LIST_DIR}/byte_source.cpp
        ${CMAKE_CURRENT_LIST_DIR}/byte_window.cpp
        ${CMAKE_CURRENT_LIST_DIR}/cabrillo_mapping.cpp
        ${CMAKE_CURRENT_LIST_DIR}/cabrillo_reader.cpp
        ${CMAKE_CURRENT_LIST_DIR}/content_kind.cpp
        ${CMAKE_CURRENT_LIST_DIR}/country_prefix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/cp1251.cpp
        ${CMAKE_CURRENT_LIST_DIR}/frequency.cpp
        ${CMAKE_CURRENT_LIST_DIR}/host_mode.cpp
        ${CMAKE_CURRENT_LIST_DIR}/log_input.cpp
        ${CMAKE_CURRENT_LIST_DIR}/qso_mapping.cpp
        ${CMAKE_CURRENT_LIST_DIR}/qso_time.cpp
        ${CMAKE_CURRENT_LIST_DIR}/text_encoding.cpp
        ${CMAKE_CURRENT_LIST_DIR}/utf16_source.cpp
    )
    # The module's base (its date-time type and text helpers) and the
    # contest's rules (the band plan, the contest modes' names).
    target_link_libraries(stats_logs PUBLIC stats_rules)
    target_include_directories(stats_logs PUBLIC ${PROJECT_SOURCE_DIR})
endif()

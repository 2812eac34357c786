# The release version, written once in VERSION at the top of the repository.
# Both programs' resource scripts take it from the generated stats_version.h,
# and tools/package.sh names the release after it.
file(STRINGS ${PROJECT_SOURCE_DIR}/VERSION STATS_VERSION LIMIT_COUNT 1)
if(NOT STATS_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "VERSION must hold MAJOR.MINOR.PATCH, not \"${STATS_VERSION}\"")
endif()
set(STATS_VERSION_MAJOR ${CMAKE_MATCH_1})
set(STATS_VERSION_MINOR ${CMAKE_MATCH_2})
set(STATS_VERSION_PATCH ${CMAKE_MATCH_3})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/VERSION)
configure_file(${CMAKE_CURRENT_LIST_DIR}/stats_version.h.in
               ${CMAKE_BINARY_DIR}/generated/stats_version.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)

# The pages' one escaping function as a library of its own, shared by the
# player's contest page and the robot's pages. Include this file from a
# CMakeLists.txt; including it again does nothing.
include(${CMAKE_CURRENT_LIST_DIR}/../logs/logs.cmake)
if(NOT TARGET stats_html)
    add_library(stats_html STATIC ${CMAKE_CURRENT_LIST_DIR}/html_escape.cpp)
    # The Windows-1251 code page of the log readers.
    target_link_libraries(stats_html PUBLIC stats_logs)
    target_include_directories(stats_html PUBLIC ${PROJECT_SOURCE_DIR})
endif()

# What the export-sequence fuzzer is made of beside its entry point: the
# decoder of call sequences, the driver that runs them through the module and
# the reference model side by side, and the module's own checks. Included by
# the fuzz build and by every native build's corpus replay; linked before the
# module's libraries.
set(STATS_EXPORT_SEQUENCE_LIBRARIES stats_reference stats_side_by_side)
function(stats_export_sequence_harness target)
    target_sources(${target} PRIVATE
        ${PROJECT_SOURCE_DIR}/tests/fuzz/call_sequence_decoder.cpp
        ${PROJECT_SOURCE_DIR}/tests/fuzz/side_by_side_driver.cpp
        ${PROJECT_SOURCE_DIR}/tests/fuzz/module_checks.cpp
        ${PROJECT_SOURCE_DIR}/tests/fuzz/folder_files.cpp)
    target_link_libraries(${target} PRIVATE ${STATS_EXPORT_SEQUENCE_LIBRARIES})
endfunction()

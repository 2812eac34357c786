# Included by ctest before the Wine tests run: asks the test host for its
# test suites and adds one ctest entry per suite, so that a new suite runs
# without being listed anywhere. A Wine process start is the costly part, so
# each entry runs a whole suite, on a virtual display of its own (some open
# the module's dialog or message box).
execute_process(COMMAND ${STATS_WINE_RUN} ${STATS_TEST_HOST} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
# The listing names each suite ("Suite.") with its tests indented below it;
# a suite whose tests are all disabled is left out.
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
        set(suite "${CMAKE_MATCH_1}")
    elseif(suite AND line MATCHES "^  [A-Za-z_]" AND NOT line MATCHES "^  DISABLED_")
        list(APPEND suites "${suite}")
        set(suite "")
    endif()
endforeach()
if(NOT status EQUAL 0 OR NOT suites)
    add_test(wine.discovery ${CMAKE_COMMAND} -E echo
             "the test host listed no suites (exit ${status}): ${errors}")
    set_tests_properties(wine.discovery PROPERTIES FAIL_REGULAR_EXPRESSION "listed no suites")
    return()
endif()
foreach(suite IN LISTS suites)
    add_test(wine.${suite} ${STATS_WINE_RUN} --display ${STATS_TEST_HOST}
             --gtest_filter=${suite}.*)
endforeach()

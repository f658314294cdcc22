# quorbelix_add_test(<name> LABEL <layer> SOURCES ... LIBRARIES ...)
# One GoogleTest program; each of its tests becomes a CTest test labelled with its
# layer (data, platform, controls, resources, toolkit, views, frame, app, smoke).
# Tests are listed right after each program is linked (PRE_TEST discovery leaves a
# self-including script behind when CMake 3.25 reconfigures).
include(GoogleTest)

# The environment (fonts, picture folder) comes from the programs' own main, so a
# test behaves the same run from ctest or from a shell.
add_library(quorbelix_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
target_link_libraries(quorbelix_test_main PUBLIC GTest::gtest GTest::gmock)
target_compile_definitions(quorbelix_test_main PRIVATE
    QUORBELIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QUORBELIX_BINARY_DIR="${PROJECT_BINARY_DIR}")

# For test scripts run with plain add_test (the smoke tests).
set(QUORBELIX_TEST_ENVIRONMENT
    "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/fonts.conf"
    "QUORBELIX_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output"
    "GSETTINGS_BACKEND=memory"
    "NO_AT_BRIDGE=1")

function(quorbelix_add_test name)
    cmake_parse_arguments(TEST "" "LABEL" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT TEST_LABEL)
        message(FATAL_ERROR "quorbelix_add_test(${name}) needs a LABEL naming its layer")
    endif()
    add_executable(${name} ${TEST_SOURCES})
    target_link_libraries(${name} PRIVATE ${TEST_LIBRARIES} quorbelix_test_main)
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS ${TEST_LABEL})
endfunction()

# quorbelix_add_test(<name> LABEL <layer> SOURCES ... LIBRARIES ...)
# One GoogleTest program; each of its tests becomes a CTest test labelled with its
# layer (data, platform, controls, resources, toolkit, views, frame, app, smoke),
# run with the project's font configuration so text renders the same everywhere.
# Tests are listed right after each program is linked (PRE_TEST discovery leaves a
# self-including script behind when CMake 3.25 reconfigures).
include(GoogleTest)

set(QUORBELIX_TEST_ENVIRONMENT
    "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/fonts.conf"
    "QUORBELIX_FONT_CACHE=${PROJECT_BINARY_DIR}/fontconfig-cache"
    "QUORBELIX_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output"
    "GSETTINGS_BACKEND=memory"
    "NO_AT_BRIDGE=1")

function(quorbelix_add_test name)
    cmake_parse_arguments(TEST "" "LABEL" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT TEST_LABEL)
        message(FATAL_ERROR "quorbelix_add_test(${name}) needs a LABEL naming its layer")
    endif()
    add_executable(${name} ${TEST_SOURCES})
    target_link_libraries(${name} PRIVATE ${TEST_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS ${TEST_LABEL} ENVIRONMENT "${QUORBELIX_TEST_ENVIRONMENT}")
endfunction()

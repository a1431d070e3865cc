# orvane_add_qt_test(NAME SOURCES ... LIBS ... [PLATFORM qpa] [SCALES factor...]): a GoogleTest
# program of the window, run under Qt's offscreen platform (or the platform string given, such as
# an offscreen desktop of several screens) with the shared test runner, and discovered by CTest
# with its folder's name in front (tests/ui: "ui.<Suite>.<Test>"), so that `ctest -R '^ui\.'`
# runs one suite. Each of SCALES runs the tests once more on an X server of their own with that
# QT_SCALE_FACTOR, as a scaled X desktop shows the window, the factor after the test's name
# ("ui.<Suite>.<Test>@1.25"): X keeps a window in a backing store of its own format, which the
# offscreen platform does not share.
include(GoogleTest)
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)

# Seconds a window test may take before CTest stops it: the slowest take a few seconds, a few
# times that under the sanitizers on two cores; a test stuck in an event loop fails at this
# rather than waiting out CTest's default of 1,500 seconds.
set(ORVANE_QT_TEST_TIMEOUT 120)

if(NOT TARGET orvane_qt_test_main)
    add_library(orvane_qt_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp)
    target_link_libraries(orvane_qt_test_main PUBLIC orvane_test_support orvane_platform
        Qt6::Widgets Qt6::Test PRIVATE orvane_warnings)
endif()

function(orvane_add_qt_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PLATFORM" "SOURCES;LIBS;SCALES")
    if(NOT arg_PLATFORM)
        set(arg_PLATFORM offscreen)
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBS} orvane_qt_test_main orvane_warnings)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    gtest_discover_tests(${name} TEST_PREFIX ${folder}. DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${arg_PLATFORM}" TIMEOUT ${ORVANE_QT_TEST_TIMEOUT})
    if(arg_SCALES)
        # Starts the X server for the X platform only: discovery and the other runs go straight on.
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
            ${PROJECT_SOURCE_DIR}/tests/support/on_own_x_server.sh)
    endif()
    foreach(scale ${arg_SCALES})
        gtest_discover_tests(${name} TEST_PREFIX ${folder}. TEST_SUFFIX @${scale}
            DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=xcb
                ENVIRONMENT_MODIFICATION QT_SCALE_FACTOR=set:${scale}
                TIMEOUT ${ORVANE_QT_TEST_TIMEOUT})
    endforeach()
endfunction()

function(orvane_run_qt_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST;PLATFORM" "ENVIRONMENT")
    if(NOT arg_PLATFORM)
        set(arg_PLATFORM offscreen)
    endif()
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    add_test(NAME ${folder}.${arg_TEST} COMMAND ${name})
    set_tests_properties(${folder}.${arg_TEST} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=${arg_PLATFORM};${arg_ENVIRONMENT}"
        TIMEOUT ${ORVANE_QT_TEST_TIMEOUT})
endfunction()

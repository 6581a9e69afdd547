# kestrova_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [ENVIRONMENT <VAR=value...>])
# One QtTest executable per test file, run by ctest on the offscreen platform.
# In a sanitizer build the first report ends the test, and it fails.
set(KESTROVA_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers/lsan.supp:print_suppressions=0")
# ThreadSanitizer ends a program at its first report with exit code 66, also in the programs a
# test starts (they inherit the options); die_after_fork=0 lets a test start them with QProcess,
# which forks while Qt's threads run, as the sanitizer otherwise refuses to go on after a fork.
set(KESTROVA_THREAD_SANITIZER_ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:exitcode=66:die_after_fork=0:second_deadlock_stack=1:suppressions=${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers/tsan.supp:print_suppressions=0")

function(kestrova_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test kestrova_warnings ${ARG_LIBRARIES})
    add_test(NAME ${name} COMMAND ${name})
    set(environment "QT_QPA_PLATFORM=offscreen" ${ARG_ENVIRONMENT})
    if(KESTROVA_SANITIZERS)
        list(APPEND environment ${KESTROVA_SANITIZER_ENVIRONMENT})
    elseif(KESTROVA_THREAD_SANITIZER)
        list(APPEND environment ${KESTROVA_THREAD_SANITIZER_ENVIRONMENT})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()

# A skip must name what this machine lacks (MJ_SKIP_UNAVAILABLE in tests/support/TestEnv.h),
# so that a missing tool cannot turn a test green. The test's main writes this mark with every
# other skip, and CTest fails the test on it.
set(MJ_UNNAMED_SKIP_MARK "skipped without naming what is missing")

# mj_require_named_skips(test ...): the rule above for tests run by a test main of tests/support.
function(mj_require_named_skips)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY FAIL_REGULAR_EXPRESSION "${MJ_UNNAMED_SKIP_MARK}")
  endforeach()
endfunction()

# mj_qtest_properties(test TIMEOUT s [ENV ...] [LABELS ...]): what every Qt test runs with.
function(mj_qtest_properties test)
  cmake_parse_arguments(T "" "TIMEOUT" "LABELS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MJ_CLIENT_BINARY=$<TARGET_FILE:client>;MJ_SOURCE_DIR=${CMAKE_SOURCE_DIR};MJ_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
  if(T_LABELS)
    set_tests_properties(${test} PROPERTIES LABELS "${T_LABELS}")
  endif()
  mj_require_named_skips(${test})
endfunction()

# mj_add_qtest(NAME tst_name SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [TIMEOUT s])
# One Qt Test executable, registered with CTest. The test's own main() (MJ_TEST_MAIN)
# gives it a private TMPDIR, XDG_CONFIG_HOME, XDG_RUNTIME_DIR, XDG_CACHE_HOME and
# XDG_DATA_HOME, so tests run in parallel.
function(mj_add_qtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE mj_testsupport Qt6::Test ${T_LIBS})
  mj_target_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  mj_qtest_properties(${T_NAME} TIMEOUT "${T_TIMEOUT}" LABELS ${T_LABELS} ENV ${T_ENV})
endfunction()

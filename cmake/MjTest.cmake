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

# mj_add_qtest(NAME tst_name [CORE] SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [TIMEOUT s])
# One Qt Test executable, registered with CTest. The test's own main() (MJ_TEST_MAIN)
# gives it a private TMPDIR, XDG_CONFIG_HOME, XDG_RUNTIME_DIR, XDG_CACHE_HOME and
# XDG_DATA_HOME, so tests run in parallel. A CORE test links the support without Qt GUI
# (mj_testsupport_core) and has MJ_TEST_MAIN_CORE only, so it stays headless.
function(mj_add_qtest)
  cmake_parse_arguments(T "CORE" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_CORE)
    target_link_libraries(${T_NAME} PRIVATE mj_testsupport_core Qt6::Test ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE mj_testsupport Qt6::Test ${T_LIBS})
  endif()
  mj_target_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  mj_qtest_properties(${T_NAME} TIMEOUT "${T_TIMEOUT}" LABELS ${T_LABELS} ENV ${T_ENV})
endfunction()

# mj_webengine_test(test DISPLAY n TIMEOUT s [ENV ...]): registers a built test that shows web
# pages. The engine needs a display (a private X server for each test, its search for a free
# number starting at the test's own place, so tests started together do not race) and,
# running as root, no sandbox.
function(mj_webengine_test test)
  cmake_parse_arguments(T "" "DISPLAY;TIMEOUT" "ENV" ${ARGN})
  add_test(NAME ${test} COMMAND xvfb-run -a -n ${T_DISPLAY} -s "-screen 0 1280x1024x24 -nolisten tcp"
    $<TARGET_FILE:${test}>)
  set(env "QTWEBENGINE_DISABLE_SANDBOX=1;QT_QPA_PLATFORM=xcb;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;MJ_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  list(APPEND env ${T_ENV})
  if(MJ_SANITIZE)
    # The engine frees some of its objects through a base without a virtual destructor and
    # keeps many allocations until exit, through libraries whose frames LSan cannot always
    # name; those reports are the engine's, so these two checks are off for page tests only.
    list(APPEND env "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0")
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS webengine ENVIRONMENT "${env}")
  mj_require_named_skips(${test})
endfunction()

# Configures the layer check's small tree with one planted case. Passes when configure fails
# and its output holds EXPECT, or, without EXPECT, when configure succeeds.
#   cmake -DSOURCE=dir -DBINARY=dir -DCASE=name -DMODULE=file [-DEXPECT=text] -P probe.cmake
file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DMJ_LAYER_CASE=${CASE} -DMJ_LAYERS_MODULE=${MODULE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
# CMake wraps long messages; compare with every run of blanks as one space.
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
string(REGEX REPLACE "[ \t\r\n]+" " " expected "${EXPECT}")
if(expected STREQUAL "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Case ${CASE}: configure failed, expected it to pass:\n${out}")
  endif()
else()
  string(FIND "${flat}" "${expected}" at)
  if(rc EQUAL 0)
    message(FATAL_ERROR "Case ${CASE}: configure passed, expected it to fail with \"${expected}\":\n${out}")
  elseif(at EQUAL -1)
    message(FATAL_ERROR "Case ${CASE}: configure failed without \"${expected}\":\n${out}")
  endif()
endif()
message(STATUS "Case ${CASE}: as expected.")

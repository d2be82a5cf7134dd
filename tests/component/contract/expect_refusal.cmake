# Compiles one case and passes when the compiler refused it with MESSAGE in its output.
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${ROOT} -DCASE=${CASE} ${SOURCE}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "case ${CASE} compiled; the contract should have refused it")
endif()
string(FIND "${out}${err}" "${MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "case ${CASE} was refused without \"${MESSAGE}\":\n${err}")
endif()

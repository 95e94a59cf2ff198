# Runs zelgen on a reactor description that must be refused: a non-zero
# exit, and the message its first line names (a regular expression after
# "# expect: ").
file(STRINGS ${DIR}/${DESC} first LIMIT_COUNT 1)
string(REGEX REPLACE "^# expect: " "" expected "${first}")
execute_process(
  COMMAND ${PYTHON} ${ZELGEN} --reactor ${OUT}/${DESC}.h ${OUT}/${DESC}.cpp reactor.h ${DIR}/${DESC} ${ENTITIES}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "zelgen accepted ${DESC}")
endif()
if(NOT err MATCHES "^zelgen: .*${expected}")
  message(FATAL_ERROR "zelgen refused ${DESC} (exit ${rc}) but said:\n${err}\nexpected: ${expected}")
endif()

# cmake -DPROGRAMA=<executable> -P VerificarSemJanelas.cmake
# Fails, naming them, when the program loads a library of the window toolkit
# (Qt Widgets or PrintSupport), as `ldd` lists what it loads.
if(NOT PROGRAMA)
  message(FATAL_ERROR "PROGRAMA not given")
endif()
execute_process(COMMAND ldd ${PROGRAMA} RESULT_VARIABLE resultado OUTPUT_VARIABLE saida ERROR_VARIABLE erro)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAMA} failed: ${erro}")
endif()
string(REGEX MATCHALL "[^\n]*libQt6(Widgets|PrintSupport)[^\n]*" janelas "${saida}")
if(janelas)
  string(REPLACE ";" "\n" janelas "${janelas}")
  message(FATAL_ERROR "${PROGRAMA} loads the window toolkit:\n${janelas}")
endif()
message(STATUS "${PROGRAMA}: no window library")

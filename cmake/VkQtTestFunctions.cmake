# Run in script mode after a QtTest program is built: lists its test functions (the program's
# -functions) and writes OUTPUT, a CMake file that sets VK_QT_TEST_FUNCTIONS to them. PROGRAM is
# the program; ENVIRONMENT what it runs with, its entries joined by "|".
foreach(var PROGRAM OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "VkQtTestFunctions.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROGRAM} -functions
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${result}):\n${errors}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" calls "${listing}")
set(functions "")
foreach(call IN LISTS calls)
  string(REGEX REPLACE "\\(\\)$" "" function "${call}")
  list(APPEND functions ${function})
endforeach()
if(NOT functions)
  message(FATAL_ERROR "${PROGRAM} -functions listed no test function:\n${listing}")
endif()
file(WRITE ${OUTPUT}.new "set(VK_QT_TEST_FUNCTIONS \"${functions}\")\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})

# cmake -DOBJDUMP=... -DMODULE=... -P CheckModuleExports.cmake
# A gauge module exports Linkage and ImportTable undecorated and needs no DLL beyond Windows' own.
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${MODULE}")
endif()
# Only the table's own lines (they start with a tab): a match over the rest of a large dump
# recurses deep enough to overflow the stack.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t[^\n]*\n)*" exports "${dump}")
foreach(name Linkage ImportTable)
  if(NOT exports MATCHES "\\] ${name}\n")
    message(FATAL_ERROR "${MODULE} does not export ${name} undecorated")
  endif()
endforeach()
string(REGEX MATCHALL "DLL Name: [^\n]*" dlls "${dump}")
foreach(line ${dlls})
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOUPPER "${dll}" dll)
  if(NOT dll MATCHES "^(KERNEL32|USER32|GDI32|ADVAPI32|MSVCRT|WINMM|DSOUND|DINPUT8|OLE32|SHELL32)\\.DLL$")
    message(FATAL_ERROR "${MODULE} depends on ${dll}")
  endif()
endforeach()
message(STATUS "${MODULE}: exports and imports as a gauge module needs")

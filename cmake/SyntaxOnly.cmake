# A compile command run as a check of its source only: the compiler reads and checks the source
# with every warning but writes no code, and the object file it names is left empty, so the build
# checks the source again only when it or a header it reads changes.
#   cmake -P SyntaxOnly.cmake <compiler> <argument> ...
set(command "")
set(object "")
set(takesObject FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 3 ${last})
  set(argument "${CMAKE_ARGV${index}}")
  if(takesObject)
    set(object "${argument}")
    set(takesObject FALSE)
  elseif(argument STREQUAL "-o")
    set(takesObject TRUE)
  else()
    list(APPEND command "${argument}")
  endif()
endforeach()
execute_process(COMMAND ${command} -fsyntax-only RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "")
endif()
file(TOUCH "${object}")

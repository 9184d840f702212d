# vorn_write_if_changed(path text): for the generator scripts run with -P. Writes the text unless
# the file already holds it, so that an unchanged list leaves the generated files, and everything
# built from them, untouched.
function(vorn_write_if_changed path text)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()

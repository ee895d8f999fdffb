# orvu's start line and CPU-time value. Included inside the mask macro, where its parameter is
# not a variable: mask whichever outputs exist (masking twice changes nothing).
foreach(v IN ITEMS out want)
  if(DEFINED ${v})
    string(REGEX REPLACE "\n Job started  [0-9][0-9]\\.[0-9][0-9]\\.[0-9][0-9][0-9][0-9] at [0-9][0-9]:[0-9][0-9]\n"
                         "\n Job started  DD.MM.YYYY at HH:MM\n" ${v} "${${v}}")
    string(REGEX REPLACE "\n CPU time = [ 0-9.*]+ seconds\\." "\n CPU time = ###### seconds." ${v} "${${v}}")
  endif()
endforeach()

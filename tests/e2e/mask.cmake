# The values that change from run to run (date, start time, CPU time) masked, never their
# layout: the one set of rules for the end-to-end cases and the Linux/Windows comparisons.
#   include() it, then mask_output(<variable>) masks the text held in the variable;
#   cmake -DMASK_IN=<file> -DMASK_OUT=<file> -P mask.cmake writes the masked file.
function(mask_output var)
  set(t "${${var}}")
  # zol's date line and CPU time
  string(REGEX REPLACE "\n [0-9][0-9]\\.[0-9][0-9]\\.[0-9][0-9][0-9][0-9] at [0-9][0-9]:[0-9][0-9]\n"
                       "\n DD.MM.YYYY at HH:MM\n" t "${t}")
  string(REGEX REPLACE "\n CPU time [ 0-9.*]+ sec" "\n CPU time ####### sec" t "${t}")
  # orvu's start line and CPU time
  string(REGEX REPLACE "\n Job started  [0-9][0-9]\\.[0-9][0-9]\\.[0-9][0-9][0-9][0-9] at [0-9][0-9]:[0-9][0-9]\n"
                       "\n Job started  DD.MM.YYYY at HH:MM\n" t "${t}")
  string(REGEX REPLACE "\n CPU time = [ 0-9.*]+ seconds\\." "\n CPU time = ###### seconds." t "${t}")
  set(${var} "${t}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED MASK_IN)
  file(READ "${MASK_IN}" text)
  mask_output(text)
  file(WRITE "${MASK_OUT}" "${text}")
endif()

# Under PRT_GEPOL every step of zol's surface build opens with an empty line and its start
# line. The sequence of start lines of each surface kind must follow the order of the build,
# written out below step by step; the runs of MZERO5 (one per generation of BULK or CREA that
# created spheres) must agree with the generation count that closes their routine.
#   cmake -DPROGRAM=zol -DMOL=file.charges -DWORK=dir -P start_lines.cmake
# MOL must make BULK and CREA create spheres, so that MZERO5 shows in both.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A bare name stays within the 60 characters of zol's file-name field.
file(COPY ${MOL} DESTINATION ${WORK})
get_filename_component(MOL ${MOL} NAME)

# token, exact text (with its trailing blanks) and its length
set(steps
  "PCOUNT| ===> Start Subroutine Pcount |30"
  "STAT| ==> Start subroutine STAT|26"
  "TES| ===> Start Subroutine TES |27"
  "DIVIDE| ===> Start Subroutine DIVIDE |30"
  "SHELL| ===> Start Subroutine SHELL |29"
  "BULK| ===> Start Subroutine BULK |28"
  "MZERO5| ==> Start subroutine MZERO5|28"
  "CLEAN5| ==> Start subroutine CLEAN5  |30"
  "CREA| ===> Start Subroutine CREA |28"
  "SUM| ==> Start subroutine SUM|25"
  "GEOCAV| ===> Start Subroutine GEOCAV |30"
  "ASSIGN1| ===> Start Subroutine ASSIGN1 |31"
  "VOLARE| ===> Start Subroutine VOLARE |30"
  "PRISPH| ===> Start Subroutine PRISPH |30")
foreach(s IN LISTS steps)
  string(REPLACE "|" ";" s "${s}")
  list(GET s 0 token)
  list(GET s 1 text)
  list(GET s 2 len)
  string(LENGTH "${text}" l)
  if(NOT l EQUAL len)
    message(FATAL_ERROR "start line of ${token} written with ${l} characters, not ${len}")
  endif()
  set(token_of_${text} ${token})
endforeach()

# A census is its start line and the histogram's; GENERATIONS is the count line that ends
# BULK and CREA, after their MZERO5 runs.
set(census PCOUNT STAT)
set(start ${census} TES DIVIDE)
set(finish GEOCAV VOLARE PRISPH)
set(added BULK MZERO5 GENERATIONS ${census} CLEAN5 ${census} CREA MZERO5 GENERATIONS ${census}
          CLEAN5 ${census} GEOCAV ASSIGN1 VOLARE PRISPH)
set(expect_VDW ${start} ${finish})
set(expect_SAS ${start} SUM ${finish})
set(expect_SES ${start} ${added})
set(expect_SHELL ${start} SHELL ${added})

set(failed "")
foreach(kind VDW SAS SES SHELL)
  set(kw "PRT_GEPOL PSPH ${kind}")
  if(kind STREQUAL "SHELL")
    # A negative radius hides the hydrogen spheres and switches the shell step on.
    set(kw "PRT_GEPOL PSPH SES R1=-1.2")
  endif()
  file(WRITE ${WORK}/kw " ${kw}\n")
  execute_process(COMMAND ${PROGRAM} -m ${MOL} -q cm5 -i kw WORKING_DIRECTORY ${WORK}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\n Free solvation energy ")
    string(APPEND failed "${kw}: exit status ${rc}, no energy line\n${out}${err}\n")
    continue()
  endif()

  string(REGEX MATCHALL "[^\n]*Start [Ss]ubroutine" all "${out}")
  string(REGEX MATCHALL "\n\n[^\n]*Start [Ss]ubroutine[^\n]*|\n Number of generations +=[^\n]*"
         items "${out}")
  set(got "")
  set(starts 0)
  set(mz 0)
  foreach(item IN LISTS items)
    string(REGEX REPLACE "^\n+" "" line "${item}")
    if(line MATCHES "^ Number of generations += +([0-9]+)$")
      set(g ${CMAKE_MATCH_1})
      math(EXPR least "${g} - 1")
      if(mz LESS least OR mz GREATER g)
        string(APPEND failed "${kw}: ${mz} MZERO5 runs for ${g} generations\n")
      endif()
      set(mz 0)
      list(APPEND got GENERATIONS)
      continue()
    endif()
    math(EXPR starts "${starts} + 1")
    if(NOT DEFINED "token_of_${line}")
      list(APPEND got "unknown start line '${line}'")
    elseif(token_of_${line} STREQUAL "MZERO5")
      if(mz EQUAL 0)
        list(APPEND got MZERO5)
      endif()
      math(EXPR mz "${mz} + 1")
    else()
      list(APPEND got ${token_of_${line}})
    endif()
  endforeach()
  list(LENGTH all n_all)
  if(NOT n_all EQUAL starts)
    string(APPEND failed "${kw}: ${n_all} start lines, ${starts} of them after an empty line\n")
  endif()
  if(NOT got STREQUAL expect_${kind})
    string(REPLACE ";" " " got "${got}")
    string(REPLACE ";" " " want "${expect_${kind}}")
    string(APPEND failed "${kw}:\n  got  ${got}\n  want ${want}\n")
  endif()
endforeach()

# Without PRT_GEPOL no start line and no census is written.
file(WRITE ${WORK}/kw " PSPH SES\n")
execute_process(COMMAND ${PROGRAM} -m ${MOL} -q cm5 -i kw WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR out MATCHES "Start|MORE INFORMATION|RADII .GE." OR
   NOT out MATCHES "Free solvation energy")
  string(APPEND failed "without PRT_GEPOL:\n${out}\n")
endif()

if(failed)
  message(FATAL_ERROR "${failed}")
endif()

# A surface file written with W_SURF and restored in a later run: the restored run prints the
# same energy and the same per-tessera listing (QS_PRINT) apart from ito and isa, which the
# file does not carry and which list as 0; it writes the file again byte for byte; the file has
# 776 + 24n + 36p + 8p^2 bytes for the n atoms of the solute and the p tesserae of the listing.
# A surface is the same whatever the solvent and charge model: restored under another
# pair, it gives the energy of a new build under that pair.
#   cmake -DPROGRAM=zol -DMOL=file.charges -DKEYWORDS=words -DNAME=surface -DWORK=dir
#         -P restore.cmake
# NAME is the SURFACE= value, a spelling of SURFACE in any letter case.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A bare name stays within the 60 characters of zol's file-name field.
file(COPY ${MOL} DESTINATION ${WORK})
get_filename_component(MOL ${MOL} NAME)

set(failed "")
macro(fail msg)
  string(APPEND failed "${msg}\n")
endmacro()

# Runs zol on MOL with charge model q, solvent s and the keyword line kw; sets out.
function(run_zol q s kw)
  file(WRITE ${WORK}/kw " ${kw}\n")
  execute_process(COMMAND ${PROGRAM} -m ${MOL} -q ${q} -s ${s} -i kw WORKING_DIRECTORY ${WORK}
    OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)
  if(NOT r EQUAL 0 OR NOT e STREQUAL "")
    message(FATAL_ERROR "-q ${q} -s ${s} '${kw}': exit status ${r}\n${o}${e}")
  endif()
  set(out "${o}" PARENT_SCOPE)
endfunction()

function(energy_line var)
  string(REGEX MATCH "\n Free solvation energy [^\n]*\n" m "${out}")
  if(m STREQUAL "")
    message(FATAL_ERROR "no energy line:\n${out}")
  endif()
  set(${var} "${m}" PARENT_SCOPE)
endfunction()

function(i32_at f off var)
  file(READ ${f} h OFFSET ${off} LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" h "${h}")
  math(EXPR v "${h}")
  set(${var} ${v} PARENT_SCOPE)
endfunction()

run_zol(cm5 water "${KEYWORDS} W_SURF QS_PRINT")
energy_line(built_energy)
string(REGEX MATCHALL " i,ito,iso,isa,ap,qs[^\n]*" built_list "${out}")
list(LENGTH built_list p)
if(NOT out MATCHES "\n Number of atoms in the solute ([0-9]+)\n")
  message(FATAL_ERROR "no atom count:\n${out}")
endif()
set(n ${CMAKE_MATCH_1})
file(RENAME ${WORK}/SURFACE ${WORK}/BUILT)

file(SIZE ${WORK}/BUILT size)
math(EXPR want "776 + 24 * ${n} + 36 * ${p} + 8 * ${p} * ${p}")
if(NOT size EQUAL want OR p EQUAL 0)
  fail("surface file of ${size} bytes, expected ${want} for n = ${n}, p = ${p}")
endif()
i32_at(${WORK}/BUILT 4 file_n)
math(EXPR off4 "720 + 24 * ${n}")
i32_at(${WORK}/BUILT ${off4} file_p)
if(NOT file_n EQUAL n OR NOT file_p EQUAL p)
  fail("surface file holds n = ${file_n}, p = ${file_p}; the run had n = ${n}, p = ${p}")
endif()

# Restored: ito and isa (the second and fourth I4 fields) list as 0.
file(COPY_FILE ${WORK}/BUILT ${WORK}/SURFACE)
run_zol(cm5 water "SURFACE=${NAME} W_SURF QS_PRINT")
if(NOT out MATCHES "\n\n Solvent-excluded surface restored\n" OR out MATCHES "is calculated")
  fail("the run with SURFACE=${NAME} did not restore:\n${out}")
endif()
energy_line(restored_energy)
if(NOT restored_energy STREQUAL built_energy)
  fail("restored ${restored_energy} differs from built ${built_energy}")
endif()
set(want_list "")
foreach(line IN LISTS built_list)
  string(REGEX REPLACE "^( i,ito,iso,isa,ap,qs....)....(....)...." "\\1   0\\2   0" line
         "${line}")
  list(APPEND want_list "${line}")
endforeach()
string(REGEX MATCHALL " i,ito,iso,isa,ap,qs[^\n]*" restored_list "${out}")
if(NOT restored_list STREQUAL want_list)
  string(REPLACE ";" "\n" restored_list "${restored_list}")
  fail("restored listing differs from the built one:\n${restored_list}")
endif()
file(SHA256 ${WORK}/BUILT h1)
file(SHA256 ${WORK}/SURFACE h2)
if(NOT h1 STREQUAL h2)
  fail("the surface file written after the restore differs from the one restored")
endif()

# Another charge model and solvent on the same surface.
run_zol(icm5 toluene "${KEYWORDS}")
energy_line(built_other)
run_zol(icm5 toluene "SURFACE=${NAME}")
energy_line(restored_other)
if(NOT restored_other STREQUAL built_other)
  fail("ICM5 in toluene: restored ${restored_other} differs from built ${built_other}")
endif()

if(failed)
  message(FATAL_ERROR "${failed}")
endif()

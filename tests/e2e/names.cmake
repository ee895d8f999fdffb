# Runs one case of names_cases.cmake: a file named by a long name beside the file that its first
# 60 (zol) or 80 (orvu) characters name, or a folder where a file is named. The run must use the
# file named in full, while the report lines keep showing the name as their field holds it.
#   PROGRAM, EMULATOR, WORK, EXAMPLES, CASES, KIND   the run and which case it is
cmake_policy(SET CMP0053 NEW)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

string(REPEAT "a" 60 a60)
# Just past the fields: a Windows path has room for little more than 250 characters in all.
set(long ${a60}bbbb)  # the first 60 characters name the decoy
string(REPEAT "c" 80 c80)
set(orvu_long ${c80}bbbb)
string(REPEAT "S" 60 s60)
set(surf_long ${s60}LONG)

# run(<args...>): the program in WORK; sets out, err and rc.
macro(run)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGN} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 240)
endmacro()
set(failed "")
macro(expect what)
  if(NOT (${ARGN}))
    string(APPEND failed "${what}\n")
  endif()
endmacro()
macro(copy_as src dest)
  configure_file(${src} ${WORK}/${dest} COPYONLY)
endmacro()

if(KIND STREQUAL "zol_m")
  copy_as(${EXAMPLES}/water.charges ${a60})
  copy_as(${EXAMPLES}/acetone.charges ${long})
  copy_as(${CASES}/bad_input/fast.kw fast.kw)
  run(-m ${long} -q cm5 -i fast.kw)
  expect("exit status ${rc}" rc EQUAL 0)
  expect("the solute line does not show the 60-character field"
         out MATCHES "\n Solute file ${a60}\n")
  expect("not acetone's 10 atoms" out MATCHES "\n Number of atoms in the solute 10\n")
elseif(KIND STREQUAL "zol_m_missing")
  # Only the cut name exists: the named file is missing, and the report shows the field.
  copy_as(${EXAMPLES}/water.charges ${a60})
  run(-m ${long} -q cm5)
  expect("exit status ${rc}" rc EQUAL 0)
  expect("not the missing-file stop" out MATCHES "\n ${a60}  not found: STOP\n$")
elseif(KIND STREQUAL "zol_i")
  copy_as(${EXAMPLES}/water.charges water.charges)
  file(WRITE ${WORK}/${a60} "RSLV=1.2\n")
  file(WRITE ${WORK}/${long} "vdw ndiv=1\n")
  run(-m water.charges -q cm5 -i ${long})
  expect("exit status ${rc}" rc EQUAL 0)
  expect("the keyword line does not show the 60-character field"
         out MATCHES "\n  Keywords defined in file ${a60}\n")
  expect("not the long-named file's keywords" out MATCHES "\n KEYWORDS: \n VDW NDIV=1\n")
elseif(KIND STREQUAL "zol_i_new")
  # A missing keyword file is created under its whole name, never under the cut one.
  copy_as(${EXAMPLES}/water.charges water.charges)
  run(-m water.charges -q cm5 -i ${long} -s nosuchsolvent)
  expect("no empty keyword list" out MATCHES "\n KEYWORDS: \n \n")
  expect("the keyword file was not created under its whole name" EXISTS ${WORK}/${long})
  expect("a stray file was created under the cut name" NOT EXISTS ${WORK}/${a60})
elseif(KIND STREQUAL "zol_surface")
  # A surface written by this build, restored under a long name beside a decoy that is no
  # surface file at all.
  copy_as(${EXAMPLES}/water.charges water.charges)
  file(WRITE ${WORK}/kw "VDW NDIV=1 W_SURF\n")
  run(-m water.charges -q cm5 -i kw)
  expect("writing the surface: exit status ${rc}: ${err}" rc EQUAL 0)
  string(REGEX MATCH "\n Free solvation energy[^\n]*" built "${out}")
  file(RENAME ${WORK}/SURFACE ${WORK}/${surf_long})
  copy_as(${EXAMPLES}/water.charges ${s60})
  file(WRITE ${WORK}/kw "surface=${surf_long}\n")
  run(-m water.charges -q cm5 -i kw)
  expect("restoring: exit status ${rc}: ${err}" rc EQUAL 0)
  expect("no restore line" out MATCHES "\n Solvent-excluded surface restored\n")
  string(FIND "${out}" "${built}\n" at)
  expect("not the energy of the surface written: ${built}" built AND at GREATER -1)
  # A name of which only the cut part exists: the report shows the field.
  file(REMOVE ${WORK}/${surf_long})
  run(-m water.charges -q cm5 -i kw)
  expect("missing file: exit status ${rc}" rc EQUAL 0)
  expect("missing file: no stop line" out MATCHES "\n ${s60} not found\\. Stop\n$")
elseif(KIND STREQUAL "orvu")
  copy_as(${EXAMPLES}/water.charges ${c80})
  copy_as(${EXAMPLES}/acetone.charges ${orvu_long})
  run(${orvu_long})
  expect("exit status ${rc}" rc EQUAL 0)
  expect("the solute line does not show the 80-character field"
         out MATCHES "\n Solute file \"${c80}\"\n")
  expect("not acetone's 10 atoms" out MATCHES "\n Number of atoms in the solute   10\n")
  file(REMOVE ${WORK}/${orvu_long})
  run(${orvu_long})
  expect("missing file: exit status ${rc}" rc EQUAL 0)
  expect("missing file: no stop line"
         out MATCHES "\n  Geometry and charges file ${c80} could not be opened\n$")
elseif(KIND MATCHES "^(zol|orvu)_directory$")
  # A folder as the charges file is a read error with the system's reason on every build.
  if(KIND STREQUAL "zol_directory")
    run(-m . -q cm5)
  else()
    run(.)
  endif()
  expect("exit status ${rc}" rc EQUAL 2)
  expect("not the reason of a folder"
         err MATCHES "^[a-z]+: run-time error: \\.: cannot open file: Is a directory\r?\n$")
elseif(KIND STREQUAL "zol_surface_directory")
  copy_as(${EXAMPLES}/water.charges water.charges)
  file(MAKE_DIRECTORY ${WORK}/SURF)
  file(WRITE ${WORK}/kw "SURFACE=surf\n")
  run(-m water.charges -q cm5 -i kw)
  expect("exit status ${rc}" rc EQUAL 2)
  expect("not the reason of a folder"
         err MATCHES "^zol: run-time error: SURF: cannot open file: Is a directory\r?\n$")
elseif(KIND MATCHES "^zol_output_directory_(.*)$")
  # A folder where an output file is to be made.
  set(name ${CMAKE_MATCH_1})
  copy_as(${EXAMPLES}/water.charges water.charges)
  file(MAKE_DIRECTORY ${WORK}/${name})
  file(WRITE ${WORK}/kw "VDW NDIV=1 DMAT W_SURF QS_XYZ\n")
  run(-m water.charges -q cm5 -i kw)
  expect("exit status ${rc}" rc EQUAL 2)
  string(REPLACE "." "\\." name_re "${name}")
  expect("not the reason of a folder"
         err MATCHES "^zol: run-time error: ${name_re}: cannot create file: Is a directory\r?\n$")
else()
  message(FATAL_ERROR "unknown case ${KIND}")
endif()

if(failed)
  message(FATAL_ERROR "${failed}--- stdout ---\n${out}--- stderr ---\n${err}")
endif()

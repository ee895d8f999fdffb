# Mangled inputs through both programs. Whatever the input, a run ends with exit status 0 and
# its message, or with exit status 2 and a run-time error report on standard error: never with
# a signal, a sanitizer report, a time-out or a runaway allocation. Each case checks the status,
# the line that ends the run (the last line of standard output, or the report) and, through
# run.cmake, that no sanitizer spoke. The full reports of the ordinary stops are compared by
# the programs' own cases; here the point is how far each program gets with each input.
# The cases make links and memory limits of the build host: not for a cross build.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

set(BI ${CMAKE_CURRENT_SOURCE_DIR}/e2e/bad_input)

#   bad_case(<program> <name> [ARGS ...] [STATUS n] [STDOUT_MATCH re] [STDERR_MATCH re]
#            [SETUP_COPY f...] [COPY_AS dest=src...] [UNPACK archive] [LINKS name=target...]
#            [FOLDERS name...] [GENERATE script GEN_VARS k=v...] [STDOUT_TO file]
#            [LAUNCHER cmd...] [ABSENT f...])
# Fixture paths are relative to tests/e2e/bad_input.
function(bad_case program name)
  if(NOT TARGET ${program})
    return()
  endif()
  cmake_parse_arguments(C "" "STATUS;STDOUT_MATCH;STDERR_MATCH;UNPACK;GENERATE;STDOUT_TO"
                        "ARGS;SETUP_COPY;COPY_AS;LINKS;FOLDERS;GEN_VARS;LAUNCHER;ABSENT" ${ARGN})
  if(NOT DEFINED C_STATUS)
    set(C_STATUS 0)
  endif()
  set(defs "")
  foreach(v ARGS SETUP_COPY COPY_AS LINKS FOLDERS GEN_VARS LAUNCHER ABSENT)
    string(REPLACE ";" "\\;" value "${C_${v}}")
    list(APPEND defs "-D${v}=${value}")
  endforeach()
  add_test(NAME e2e.${program}.bad_input.${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/bad_input/${program}_${name} -DCASES=${BI}
      -DSTATUS=${C_STATUS} -DSTDOUT_MATCH=${C_STDOUT_MATCH} -DSTDERR_MATCH=${C_STDERR_MATCH}
      -DUNPACK=${C_UNPACK} -DGENERATE=${C_GENERATE} -DSTDOUT_TO=${C_STDOUT_TO} ${defs}
      -P ${BI}/run.cmake)
  set_tests_properties(e2e.${program}.bad_input.${name} PROPERTIES ENVIRONMENT "${TEST_ENV}"
                       TIMEOUT 300)
endfunction()

# How each run ends.
set(zol_done "\n CPU time [ 0-9.*]+ sec\n$")
set(orvu_done "\n CPU time = [ 0-9.*]+ seconds\\.\n$")
set(zol_no_coordinates "\n Line containing \"atomic coordinates\"  not found\\. STOP\n$")
set(zol_no_charges "\n Line containing \"ground state charges\"  not found\\. STOP\n$")
set(zol_count "\n The number of atomic charges differs  from the number of atoms\\. STOP \n$")
set(zol_ill "\n Atom 1 has ill NI\n$")
set(orvu_eof "^orvu: run-time error: [^\n]*: end of file after line [0-9]+\n$")

# One charges file through both programs: bad_charges(<fixture> ZOL <how> ORVU <how>), where
# <how> is "0 <stdout pattern>" or "2 <stderr pattern>". ZOL runs with a small surface where
# the input is read normally (KW fast.kw).
function(bad_charges fixture)
  cmake_parse_arguments(C "" "KW" "ZOL;ORVU" ${ARGN})
  string(REGEX REPLACE "\\.charges$" "" name "${fixture}")
  set(zol_args -m ${fixture} -q cm5)
  set(copies ${fixture})
  if(C_KW)
    list(APPEND zol_args -i ${C_KW})
    list(APPEND copies ${C_KW})
  endif()
  foreach(p zol orvu)
    string(TOUPPER ${p} P)
    list(GET C_${P} 0 status)
    list(GET C_${P} 1 pattern)
    if(p STREQUAL zol)
      set(args ${zol_args})
      set(files ${copies})
    else()
      set(args ${fixture})
      set(files ${fixture})
    endif()
    if(status EQUAL 2)
      bad_case(${p} ${name} ARGS ${args} SETUP_COPY ${files} STATUS 2 STDERR_MATCH "${pattern}")
    else()
      # check_error writes its message to both streams; orvu warns of inconsistent screening
      # charges on standard error and goes on.
      set(err "")
      if(pattern MATCHES "outside the element table")
        set(err "^  Atom [0-9]+ has atomic number")
      elseif(p STREQUAL orvu)
        set(err "^([^\n]*: inconstistent screening charges: [^\n]*\n)?$")
      endif()
      bad_case(${p} ${name} ARGS ${args} SETUP_COPY ${files} STDOUT_MATCH "${pattern}"
               STDERR_MATCH "${err}")
    endif()
  endforeach()
endfunction()

# Truncated at every section, and the sections' headers missing or in the wrong case.
bad_charges(empty.charges ZOL 2 "^zol: run-time error: empty.charges: end of file" ORVU 2 "${orvu_eof}")
bad_charges(title_only.charges ZOL 0 "${zol_no_coordinates}" ORVU 2 "${orvu_eof}")
bad_charges(cut_after_atoms_header.charges ZOL 0 "${zol_no_charges}" ORVU 2 "${orvu_eof}")
bad_charges(cut_in_atom_line.charges ZOL 0 " contains 3 entries instead of 4\\. Stop\n$" ORVU 2 "${orvu_eof}")
bad_charges(cut_before_charges_header.charges ZOL 0 "${zol_no_charges}" ORVU 2 "${orvu_eof}")
bad_charges(cut_after_charges_header.charges ZOL 0 "${zol_count}" ORVU 2 "${orvu_eof}")
# orvu's fixed fields read a short line as zeros: the third charge is 0 and the run goes on.
bad_charges(cut_in_charges.charges ZOL 0 "${zol_count}" ORVU 0 "${orvu_done}")
bad_charges(no_atoms_header.charges ZOL 0 "${zol_no_coordinates}" ORVU 2 "${orvu_eof}")
bad_charges(no_charges_header.charges ZOL 0 "${zol_no_charges}" ORVU 2 "${orvu_eof}")
bad_charges(upper_case_headers.charges KW fast.kw ZOL 0 "${zol_done}" ORVU 2 "${orvu_eof}")

# Separators and line ends: zol counts blank-separated tokens, orvu reads free form.
bad_charges(tabs.charges ZOL 0 " contains 2 entries instead of 4\\. Stop\n$" ORVU 0 "${orvu_done}")
bad_charges(commas.charges ZOL 0 " contains 1 entries instead of 4\\. Stop\n$" ORVU 0 "${orvu_done}")
bad_charges(crlf.charges KW fast.kw ZOL 0 "${zol_done}" ORVU 0 "${orvu_done}")
bad_charges(lone_cr.charges KW fast.kw ZOL 0 "${zol_done}" ORVU 0 "${orvu_done}")

# Numbers.
bad_charges(number_1.4x.charges
  ZOL 2 "^zol: run-time error: number_1.4x.charges, line 4: malformed real \"1.4x\" for item 2\n$"
  ORVU 2 "^orvu: run-time error: number_1.4x.charges, line 4: malformed real \"1.4x\" for item 2\n$")
bad_charges(number_1e999.charges
  ZOL 2 "^zol: run-time error: number_1e999.charges, line 4: malformed real \"1e999\""
  ORVU 2 "^orvu: run-time error: number_1e999.charges, line 4: malformed real \"1e999\"")
bad_charges(charge_1e999.charges
  ZOL 2 "^zol: run-time error: charge_1e999.charges, line 8: malformed real \"1e999\""
  ORVU 2 "^orvu: run-time error: charge_1e999.charges, line 8: malformed number \"1e999\"")
bad_charges(huge_atomic_number.charges
  ZOL 2 "^zol: run-time error: huge_atomic_number.charges, line 4: malformed integer \"2147483648\""
  ORVU 2 "^orvu: run-time error: huge_atomic_number.charges, line 4: malformed integer \"2147483648\"")
bad_charges(minus_zero.charges KW fast.kw ZOL 0 "${zol_done}" ORVU 0 "${orvu_done}")
# NaN and infinite coordinates reach the surface and the energy, which print NaN.
bad_charges(nan_coordinate.charges ZOL 0 "Free solvation energy      NaN kcal/mol\n.*${zol_done}"
  ORVU 0 "Total solvation free energy =           NaN kcal/mol\n.*${orvu_done}")
bad_charges(inf_coordinate.charges ZOL 0 "Free solvation energy      NaN kcal/mol\n.*${zol_done}"
  ORVU 0 "Total solvation free energy =           NaN kcal/mol\n.*${orvu_done}")
# A NaN charge makes the total charge fail the neutrality test.
bad_charges(nan_charge.charges
  ZOL 0 "\n The current version of ZOL is parametrized  for neutral systems\\.\n$" ORVU 0 "${orvu_done}")
bad_charges(far_apart.charges ZOL 0 "${zol_done}" ORVU 0 "${orvu_done}")

# Atomic numbers: zol builds no sphere for 0 and reads -5 as a symbol (atomic number 0); orvu's
# element table covers 1..110.
set(orvu_outside "\n  Atom 1 has atomic number [-0-9]+, outside the element table 1\\.\\.110\n$")
bad_charges(atomic_number_0.charges ZOL 0 "${zol_done}" ORVU 0 "${orvu_outside}")
bad_charges(atomic_number_minus5.charges ZOL 0 "${zol_done}" ORVU 0 "${orvu_outside}")
bad_charges(atomic_number_87.charges ZOL 0 "${zol_ill}" ORVU 0 "${orvu_done}")
bad_charges(atomic_number_99.charges ZOL 0 "${zol_ill}" ORVU 0 "${orvu_done}")
bad_charges(atomic_number_111.charges ZOL 0 "${zol_ill}" ORVU 0 "${orvu_outside}")
# Two atoms at one point: zol's close-contact check; orvu builds one sphere's surface.
bad_charges(same_point.charges
  ZOL 0 "\n Distance between atoms 2 and 1 is too small, less than  0\\.80 Ang\\.\n$"
  ORVU 0 "${orvu_done}")

# Surface and model keywords at the edge of sense: each run ends, through the surface and the
# energy or at a stop, and none hangs in the added spheres.
foreach(c IN ITEMS "rslv_zero|RSLV=0|done" "rslv_nan|RSLV=NaN|done" "rmin_zero|RMIN=0|done"
                   "ofac_zero|OFAC=0|done" "ndiv_zero|NDIV=0|inversion"
                   "vdw_scale_zero|VDW_SCALE=0|inversion" "eps_nan|EPS=NaN N=1|done"
                   "c1_everything|C1=(0,0,0,1e300)|inversion")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 keys)
  list(GET c 2 end)
  set(pattern "${zol_done}")
  if(end STREQUAL inversion)
    set(pattern "\n Inversion of matrix A failed info=-4\n$")
  endif()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/e2e/bad_input/${name}.kw "${keys}\n")
  bad_case(zol keyword_${name} ARGS -m water.charges -q cm5 -i ${name}.kw
           SETUP_COPY ${PROJECT_SOURCE_DIR}/examples/water.charges
           ${CMAKE_CURRENT_BINARY_DIR}/e2e/bad_input/${name}.kw STDOUT_MATCH "${pattern}")
endforeach()

# 10000 atoms, generated at test time: beyond zol's atom table, beyond orvu's tessera table
# (atoms 4 angstrom apart each carry their own tesserae).
bad_case(zol atoms_10000 ARGS -m atoms.charges -q cm5 GENERATE make_atoms.cmake
         GEN_VARS COUNT=10000 SPACING=4 FILE=atoms.charges
         STDOUT_MATCH "\n This version of the program is applicable only to medium-size system \\(number of atoms <= 1000\\)\n$")
bad_case(orvu atoms_10000 ARGS atoms.charges GENERATE make_atoms.cmake
         GEN_VARS COUNT=10000 SPACING=4 FILE=atoms.charges
         STDOUT_MATCH "\n Number of atoms in the solute \\*\\*\\*\\*\n.*\n\\*\\*\\*\\* C  .*tesserae[^\n]*\n$"
         STDERR_MATCH "^([^\n]*tesserae[^\n]*\n)?$")

# orvu's numeric command-line values.
set(ocopy SETUP_COPY ${PROJECT_SOURCE_DIR}/examples/water.charges)
bad_case(orvu eps_overflow ARGS water.charges -EPS 1e999 ${ocopy} STATUS 2
         STDERR_MATCH "^orvu: run-time error: -EPSILON value: malformed real \"1e999\" for item 1\n$")
bad_case(orvu eps_zero ARGS water.charges -EPS 0 ${ocopy}
         STDOUT_MATCH "\n COSMO electrostatic energy =      Infinity kcal/mol\n.*${orvu_done}")
bad_case(orvu xprefac_nan ARGS water.charges -XPREFAC NaN ${ocopy} STDOUT_MATCH "${orvu_done}")

# A directory given as the charges file.
bad_case(zol directory ARGS -m . -q cm5 STATUS 2
         STDERR_MATCH "^zol: run-time error: \\.: cannot open file: Is a directory\n$")
bad_case(orvu directory ARGS . STATUS 2
         STDERR_MATCH "^orvu: run-time error: \\.: cannot open file: Is a directory\n$")
# A charges path under a regular file.
bad_case(orvu path_under_file ARGS water.charges/x SETUP_COPY ${PROJECT_SOURCE_DIR}/examples/water.charges
         STDOUT_MATCH "\n  Geometry and charges file water\\.charges/x could not be opened\n$"
         STDERR_MATCH "^  Geometry and charges file water\\.charges/x could not be opened\n$")

# zol's surface file, restored with SURFACE=bad.surf (the name reaches the reader upper-cased),
# with counts and lengths that lie.
set(water -m water.charges -q cm5)
set(wcopy SETUP_COPY ${PROJECT_SOURCE_DIR}/examples/water.charges)
set(restore ARGS ${water} -i restore.kw ${wcopy} restore.kw)
foreach(c IN ITEMS
    "atoms_huge|record 1: atom count 2147483647 outside 0\\.\\.3"
    "atoms_more|record 1: atom count 4 outside 0\\.\\.3"
    "short_record|record 2: record of 48 bytes"
    "negative_length|record 3: negative record length"
    "tesserae_over|record 4: tessera count 12001 outside"
    "sphere_over|record 6: tessera 2 on sphere 1001 beyond the 1000 spheres"
    "trailing_differs|record 5: leading length 48 and trailing length 47 differ"
    "cut_in_tesserae|record 5: end of file")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 report)
  bad_case(zol surface_${name} ${restore} COPY_AS BAD.SURF=surface/${name}.surf STATUS 2
           STDERR_MATCH "^zol: run-time error: BAD\\.SURF: ${report}")
endforeach()
# The matrix record claims the 12000 x 12000 values of its counts and the file ends early.
bad_case(zol surface_matrix_cut ARGS -m water.charges -q cm5 -i matrix.kw ${wcopy} matrix.kw
         UNPACK surface/matrix_cut.tar.gz STATUS 2
         STDERR_MATCH "^zol: run-time error: MATRIX_CUT\\.SURF: record 8: end of file")
# A surface without tesserae restores and gives an energy of zero; a tessera on sphere 0 is
# carried by no atom and restores too.
foreach(name empty_surface sphere_zero)
  bad_case(zol surface_${name} ${restore} COPY_AS BAD.SURF=surface/${name}.surf
           STDOUT_MATCH "\n Solvent-excluded surface restored\n.*${zol_done}")
endforeach()

# The two files of one step (QS_XYZ; the C1 pass): when the second cannot be created, the first
# does not reach its name either. (Failed writes with previous files in place, and links at the
# output names, are replace-runs' cases.)
#   <case>|<keyword file>|<first file>|<second file, as a regex>
foreach(c "xyz_second_folder|qs_xyz.kw|solute_solvent.xyz|solute\\.xyz"
          "c1_file_folder|c1.kw|solvent_qs.xyz|removed_qs\\.xyz")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 at_creation)
  list(GET c 1 kw)
  list(GET c 2 first)
  list(GET c 3 second_re)
  string(REPLACE "\\." "." second "${second_re}")
  bad_case(zol ${at_creation} ARGS ${water} -i ${kw} ${wcopy} ${kw} FOLDERS ${second}
           STATUS 2 ABSENT ${first}
           STDERR_MATCH "^zol: run-time error: ${second_re}: cannot create file")
endforeach()
# Files that stop growing part way (a file-size limit, its signal ignored as a full disk has
# none): the run ends at the failed write and no cut file is left to pass for a whole one.
set(cut_at LAUNCHER sh -c "trap '' XFSZ\nexec \"$@\"" sh prlimit)
bad_case(zol surface_file_cut ARGS ${water} -i w_surf.kw ${wcopy} w_surf.kw ${cut_at} --fsize=1000 --
         STATUS 2 STDERR_MATCH "^zol: run-time error: SURFACE: write failed" ABSENT SURFACE)
bad_case(zol xyz_cut ARGS ${water} -i qs_xyz.kw ${wcopy} qs_xyz.kw ${cut_at} --fsize=1000 --
         STATUS 2 STDERR_MATCH "^zol: run-time error: solute_solvent\\.xyz: write failed"
         ABSENT solute_solvent.xyz solute.xyz)
# Here only "solvent_qs.xyz" (1568 bytes) outgrows the limit; "removed_qs.xyz" (1148) would fit.
bad_case(zol c1_files_cut ARGS ${water} -i c1.kw ${wcopy} c1.kw ${cut_at} --fsize=1200 --
         STATUS 2 STDERR_MATCH "^zol: run-time error: solvent_qs\\.xyz: write failed"
         ABSENT solvent_qs.xyz removed_qs.xyz)
bad_case(zol keyword_file_under_file ARGS ${water} -i water.charges/kw ${wcopy}
         STATUS 2 STDERR_MATCH "^zol: run-time error: water\\.charges/kw: cannot create file")
# A standard output that takes nothing (a full device, a closed descriptor) is told before the
# surface, with every output file asked for: none is made. orvu writes no files; its malformed
# -EPS value, read as the elimination starts, would be the report of a run that went that far.
set(stdout_full STDOUT_TO /dev/full)
set(stdout_closed LAUNCHER sh -c "exec \"$@\" >&-" sh)
foreach(name full closed)
  bad_case(zol stdout_${name} ARGS ${water} -i outputs.kw ${wcopy} outputs.kw ${stdout_${name}}
           STATUS 2
           STDERR_MATCH "^zol: run-time error: standard output: write failed\n$"
           ABSENT gepol.sph solvent_qs.xyz removed_qs.xyz D_matrix SURFACE solute_solvent.xyz
                  solute.xyz)
  bad_case(zol stdout_${name}_new_keyword_file ARGS ${water} -i new.kw ${wcopy}
           ${stdout_${name}} STATUS 2
           STDERR_MATCH "^zol: run-time error: standard output: write failed\n$" ABSENT new.kw)
  bad_case(orvu stdout_${name} ARGS water.charges -EPS x ${wcopy} ${stdout_${name}} STATUS 2
           STDERR_MATCH "^orvu: run-time error: standard output: write failed\n$")
endforeach()

# Memory that runs out, under an address-space limit (not with the sanitizers, which reserve
# far more address space than they use). A surface build whose matrix does not fit stops with
# zol's message; a restored surface of 12000 tesserae (its 1.15 GB matrix record a hole of
# zeros) is refused with a report once the store cannot be had.
find_program(PRLIMIT prlimit)
if(PRLIMIT AND NOT SOLV_SANITIZE)
  # 190 separate carbon spheres of 60 tesserae each: a matrix of 11400 x 11400 (1.04 GB).
  bad_case(zol matrix_too_big ARGS -m atoms.charges -q cm5 -i fast.kw SETUP_COPY fast.kw
           GENERATE make_atoms.cmake GEN_VARS COUNT=190 SPACING=5 FILE=atoms.charges
           LAUNCHER ${PRLIMIT} --as=600000000 --
           STDOUT_MATCH "\n Not enough memory for the surface matrix of [0-9]+ tesserae: STOP\n$")
  # 1600 separate atoms: 96000 tesserae, a matrix of 37 GB for orvu's elimination.
  bad_case(orvu matrix_too_big ARGS atoms.charges GENERATE make_atoms.cmake
           GEN_VARS COUNT=1600 SPACING=5 FILE=atoms.charges LAUNCHER ${PRLIMIT} --as=4000000000 --
           STDOUT_MATCH "\n  Work arrays of COSMO could not be allocated\n$"
           STDERR_MATCH "^  Work arrays of COSMO could not be allocated\n$")
  # Lines of 300 MB (a title, a comment in the keyword file) under a 200 MB limit: only the
  # kept start of a line is stored. zol stops at NDIV=6, the line after its keyword file's first,
  # once it has read its charges file, before any matrix.
  set(long_lines SETUP_COPY ${PROJECT_SOURCE_DIR}/examples/water.charges GENERATE long_lines.cmake
                 GEN_VARS FILE=long.charges SIZE=300000000 LAUNCHER ${PRLIMIT} --as=200000000 --)
  bad_case(zol long_lines ARGS -m long.charges -q cm5 -i long.kw ${long_lines}
           STDOUT_MATCH "\n KEYWORDS: \n NDIV=6\n.*\n Number of atoms in the solute 3\n.*\n NDIV = 6 exceeds the largest subdivision level, 5: stop\n$")
  bad_case(orvu long_lines ARGS long.charges ${long_lines}
           STDOUT_MATCH "\n Number of atoms in the solute    3\n.*${orvu_done}")
  bad_case(zol surface_matrix_too_big ARGS -m water.charges -q cm5 -i matrix.kw ${wcopy} matrix.kw
           UNPACK surface/matrix_cut.tar.gz GENERATE grow.cmake
           GEN_VARS FILE=MATRIX_CUT.SURF SIZE=1152432848 LAUNCHER ${PRLIMIT} --as=600000000 --
           STATUS 2 STDERR_MATCH "^zol: run-time error: MATRIX_CUT\\.SURF: the surface matrix of 12000 tesserae \\([0-9]+ bytes\\) does not fit in memory")
endif()

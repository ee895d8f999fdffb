# zol's surface stage: surface file, C1 removal, D matrix and the xyz files.

# Sequences of runs in one folder (surface_runs.cmake); they patch files with sh, dd and
# truncate, so they run on the build host only.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(mode roundtrip corrupt writefail c1)
    add_test(NAME e2e.zol.stage_runs_${mode}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:zol>
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/zol_stage_runs_${mode}
        -DMOL=${PROJECT_SOURCE_DIR}/examples/methanol.charges -DMODE=${mode}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/zol_surface/surface_runs.cmake)
    set_tests_properties(e2e.zol.stage_runs_${mode} PROPERTIES ENVIRONMENT "${TEST_ENV}")
  endforeach()
endif()

# Regression of the output files on one molecule (the program's own output, checked by eye
# against the layouts when it was taken; the unit tests hold the oracles).
set(S ${CMAKE_CURRENT_SOURCE_DIR}/e2e/zol_surface)
add_cli_case(zol stage_files ARGS -m methanol.charges -q cm5 -i files.kw
  SETUP_COPY @EXAMPLES@/methanol.charges ${S}/files.kw EXPECT zol_surface/files.out
  FILES solute.xyz solute_solvent.xyz D_matrix)
add_cli_case(zol stage_c1 ARGS -m methanol.charges -q cm5 -i c1.kw
  SETUP_COPY @EXAMPLES@/methanol.charges ${S}/c1.kw EXPECT zol_surface/c1.out
  FILES solvent_qs.xyz removed_qs.xyz)

# Restored surface files that do not hold together (built from a good two-tessera file of
# water): each is refused with exit status 2, the record named, on every build.
#   <file>|<report after the record>
foreach(c IN ITEMS
    "count_low|record 5: record of 48 bytes, its counts require 24"
    "record_longer|record 1: record of 8 bytes, its counts require 4"
    "atom_nan|record 2: atom 2: centre not finite"
    "centre_inf|record 5: tessera 2: centre not finite"
    "area_nan|record 7: tessera 2: area not finite")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 report)
  string(TOUPPER "${name}" upper)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/e2e/zol_surface/${name}.kw "SURFACE=${name}.surf\n")
  add_cli_case(zol restore_${name} ARGS -m water.charges -q cm5 -i ${name}.kw
    SETUP_COPY @EXAMPLES@/water.charges ${CMAKE_CURRENT_BINARY_DIR}/e2e/zol_surface/${name}.kw
               ${S}/${upper}.SURF
    STATUS 2 STDERR_MATCH "^zol: run-time error: ${upper}\\.SURF: ${report}\r?\n$")
endforeach()

# Output files replace their names whole or not at all (replace-runs): failed writes with the
# previous files in place, links at the output names, signals while a large surface file is
# written, two runs writing one surface file at once.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(mode failed replaced signal parallel)
    add_test(NAME e2e.zol.replace_${mode}
      COMMAND ${S}/replace-runs ${mode} $<TARGET_FILE:zol> ${PROJECT_SOURCE_DIR}/examples
              ${CMAKE_CURRENT_BINARY_DIR}/e2e/zol_replace_${mode})
    set_tests_properties(e2e.zol.replace_${mode} PROPERTIES ENVIRONMENT "${TEST_ENV}" TIMEOUT 600)
  endforeach()
elseif(CMAKE_CROSSCOMPILING_EMULATOR)
  # A cross build under its emulator: the rename over previous files and links, the pairs and
  # the failed writes (the file-size limit is the host's, which the emulated program inherits).
  # A wine server started under that limit crashes, and the shared prefix's server comes and
  # goes with the other cases: the failed writes get a prefix of their own, whose server is
  # started outside the limit, kept through the test and stopped at its end.
  add_test(NAME e2e.zol.replace_failed
    COMMAND sh -c [=[export SOLV_WINEPREFIX=$3 WINEPREFIX=$3
      "$1" --init "$2" || exit 1
      wineserver -p60 >/dev/null 2>&1
      shift 3; "$@"; rc=$?; wineserver -k >/dev/null 2>&1; exit $rc]=] sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/wineprefix-limits
            ${S}/replace-runs failed $<TARGET_FILE:zol> ${PROJECT_SOURCE_DIR}/examples
            ${CMAKE_CURRENT_BINARY_DIR}/e2e/zol_replace_failed ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME e2e.zol.replace_replaced
    COMMAND ${S}/replace-runs replaced $<TARGET_FILE:zol> ${PROJECT_SOURCE_DIR}/examples
            ${CMAKE_CURRENT_BINARY_DIR}/e2e/zol_replace_replaced ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(e2e.zol.replace_failed e2e.zol.replace_replaced
    PROPERTIES ENVIRONMENT "${TEST_ENV}" TIMEOUT 900)
endif()

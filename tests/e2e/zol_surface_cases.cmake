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

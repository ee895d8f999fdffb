# Both programs end to end on the example molecules: properties that hold for whole runs
# (scripts under integration/, build host only) and regression goldens of full reports.
set(I ${CMAKE_CURRENT_SOURCE_DIR}/e2e/integration)
set(EX ${PROJECT_SOURCE_DIR}/examples)

function(add_integration_script program name script)
  add_test(NAME e2e.integration.${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/integration_${name} ${ARGN} -P ${I}/${script})
  set_tests_properties(e2e.integration.${name} PROPERTIES ENVIRONMENT "${TEST_ENV}")
endfunction()

if(NOT CMAKE_CROSSCOMPILING)
  add_integration_script(zol zol_examples all_examples.cmake -DEXAMPLES=${EX})
  add_integration_script(zol born_ion born.cmake)
  add_integration_script(zol start_lines start_lines.cmake -DMOL=${EX}/bromobenzene.charges)
  add_integration_script(zol restore_ses restore.cmake -DMOL=${EX}/chloroform.charges
                         -DKEYWORDS= -DNAME=SURFACE)
  add_integration_script(zol restore_vdw restore.cmake -DMOL=${EX}/thiophenol.charges
                         "-DKEYWORDS=VDW NDIV=4" -DNAME=surface)
  if(TARGET orvu)
    add_integration_script(orvu orvu_examples orvu_report.cmake -DEXAMPLES=${EX})
  endif()
endif()

# Regression goldens: the programs' own full reports, taken once and checked by eye; they
# show that nothing changed, not that a value is right.
foreach(mol water chloroform bromobenzene thiophenol)
  add_cli_case(zol golden_${mol} ARGS -m ${mol}.charges -q cm5 SETUP_COPY ${EX}/${mol}.charges
               EXPECT integration/golden_zol_${mol}.out)
endforeach()
if(TARGET orvu)
  # One solvent of each class: water (A), methanol (B), acetonitrile (C), toluene (D).
  foreach(pair water:water chloroform:methanol bromobenzene:acetonitrile thiophenol:toluene)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 mol)
    list(GET pair 1 solv)
    add_cli_case(orvu golden_${mol}_${solv} ARGS ${mol}.charges -solvent ${solv}
                 SETUP_COPY ${EX}/${mol}.charges EXPECT integration/golden_orvu_${mol}_${solv}.out)
  endforeach()
endif()

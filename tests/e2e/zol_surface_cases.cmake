# zol's surface stage: surface file, C1 removal, D matrix and the xyz files.

# Sequences of runs in one folder (surface_runs.cmake); they patch files with sh, dd and
# truncate, so they run on the build host only.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(mode roundtrip corrupt writefail c1)
    add_test(NAME e2e.zol.surface_${mode}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:zol>
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/zol_surface_${mode}
        -DMOL=${PROJECT_SOURCE_DIR}/examples/methanol.charges -DMODE=${mode}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/zol_surface/surface_runs.cmake)
    set_tests_properties(e2e.zol.surface_${mode} PROPERTIES ENVIRONMENT "${TEST_ENV}")
  endforeach()
endif()

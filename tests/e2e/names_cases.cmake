# File names given in full and folders where files are named: names.cmake. These run in the
# Windows build as well (under its emulator).
foreach(kind zol_m zol_m_missing zol_i zol_i_new zol_surface zol_directory zol_surface_directory
             zol_output_directory_D_matrix zol_output_directory_SURFACE
             zol_output_directory_solute.xyz
             orvu orvu_directory)
  string(REGEX MATCH "^[a-z]+" program ${kind})
  if(NOT TARGET ${program})
    continue()
  endif()
  add_test(NAME e2e.names.${kind}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DKIND=${kind}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/names/${kind} -DCASES=${CMAKE_CURRENT_SOURCE_DIR}/e2e
      -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/names.cmake)
  set_tests_properties(e2e.names.${kind} PROPERTIES ENVIRONMENT "${TEST_ENV}")
endforeach()

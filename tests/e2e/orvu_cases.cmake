# orvu end to end: command line, solvent lines, charges-file reading. Full runs use small
# fixtures (one ion, separate atoms) whose surfaces have closed forms.
# Each case runs on a copy of its fixture in the scratch folder, so the report shows a bare name.
set(O ${CMAKE_CURRENT_SOURCE_DIR}/e2e/orvu)

add_cli_case(orvu no_args EXPECT orvu/no_args.out STDERR_MATCH "^ Usage: ORVU.exe file.charges -solvent solvent_name\n$")
add_cli_case(orvu default_water ARGS ion.charges SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu solvent_mixed_case ARGS ion.charges -Solvent Toluene SETUP_COPY ${O}/ion.charges EXPECT orvu/toluene.out)
add_cli_case(orvu solvent_last ARGS ion.charges -SOLVENT SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu solvent_twice ARGS ion.charges -SOLVENT methanol -SOLVENT ethanol SETUP_COPY ${O}/ion.charges EXPECT orvu/solvent_twice.out)
add_cli_case(orvu solventx ARGS ion.charges -solventx methanol SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu atomic_units ARGS ion.charges atomic_units SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu atomic_units_inside ARGS ion.charges x-atomic-units-y SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu atomic_units_upper ARGS ion.charges ATOMIC_UNITS SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu atomic_units_file_name ARGS atomic_units_ion.charges SETUP_COPY ${O}/atomic_units_ion.charges EXPECT orvu/atomic_units_file_name.out)
add_cli_case(orvu eps ARGS ion.charges -EPS 36.6 SETUP_COPY ${O}/ion.charges EXPECT orvu/eps.out)
add_cli_case(orvu eps_last ARGS ion.charges -EPS SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu eps_not_a_number ARGS ion.charges -EPS abc SETUP_COPY ${O}/ion.charges EXPECT orvu/eps_not_a_number.out STATUS 2)
add_cli_case(orvu xprefac_twice ARGS ion.charges -xprefac 1 -XPREFAC 0 SETUP_COPY ${O}/ion.charges EXPECT orvu/xprefac_twice.out)
add_cli_case(orvu eps_one ARGS ion.charges -EPSILON 1 SETUP_COPY ${O}/ion.charges EXPECT orvu/eps_one.out)

# Solvent lines.
add_cli_case(orvu solvent_h2o ARGS ion.charges -solvent H2O SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu solvent_water ARGS ion.charges -solvent Water SETUP_COPY ${O}/ion.charges EXPECT orvu/default_water.out)
add_cli_case(orvu solvent_mecn ARGS ion.charges -solvent MeCN SETUP_COPY ${O}/ion.charges EXPECT orvu/mecn.out)
add_cli_case(orvu solvent_thf ARGS ion.charges -solvent THF SETUP_COPY ${O}/ion.charges EXPECT orvu/thf.out)
add_cli_case(orvu solvent_nmf ARGS ion.charges -solvent Methyl-formamide SETUP_COPY ${O}/ion.charges EXPECT orvu/nmf.out)
add_cli_case(orvu solvent_blank_inside ARGS ion.charges -solvent "acetic acid" SETUP_COPY ${O}/ion.charges EXPECT orvu/acetic_acid.out
             STDERR_MATCH "^  Unknown solvent ACETIC ACID\n$")
add_cli_case(orvu solvent_second_unknown ARGS ion.charges -solvent benzene -solvent benzen SETUP_COPY ${O}/ion.charges EXPECT orvu/second_unknown.out
             STDERR_MATCH "^  Unknown solvent BENZEN\n$")

# Charges-file reading.
add_cli_case(orvu lower_case_atoms_header ARGS lower_atoms.charges SETUP_COPY ${O}/lower_atoms.charges EXPECT orvu/lower_atoms.out STATUS 2)
add_cli_case(orvu upper_case_charges_header ARGS upper_charges.charges SETUP_COPY ${O}/upper_charges.charges EXPECT orvu/upper_charges.out STATUS 2)
add_cli_case(orvu charge_lines ARGS h25.charges SETUP_COPY ${O}/h25.charges EXPECT orvu/h25.out)
add_cli_case(orvu split_atom_line ARGS split_line.charges SETUP_COPY ${O}/split_line.charges EXPECT orvu/split_line.out STATUS 2)
add_cli_case(orvu atomic_number_outside_table ARGS bad_z.charges SETUP_COPY ${O}/bad_z.charges EXPECT orvu/bad_z.out
             STDERR_MATCH "^  Atom 2 has atomic number 120, outside the element table 1..110\n$")
add_cli_case(orvu no_atoms ARGS no_atoms.charges SETUP_COPY ${O}/no_atoms.charges EXPECT orvu/no_atoms.out)
add_cli_case(orvu missing_file ARGS no_such.charges EXPECT orvu/missing_file.out
             STDERR_MATCH "could not be opened\n$")

# Every example molecule in one solvent of each class: integration/orvu_report.cmake.

add_test(NAME e2e.orvu.bohr_as_angstrom
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvu> -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples
          -DCASES=${CMAKE_CURRENT_SOURCE_DIR}/e2e -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/orvu/bohr_units.cmake)
set_tests_properties(e2e.orvu.bohr_as_angstrom PROPERTIES ENVIRONMENT "${TEST_ENV}")

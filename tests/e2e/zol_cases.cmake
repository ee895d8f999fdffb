# zol end to end: the command line, the keyword file, the solvent table and the charges-file
# checks. Every case ends before the surface: at the usage text, at a stop of the inputs or at
# a run-time error, so that its whole output is fixed by these steps alone.
# Each case runs on copies of its inputs in the scratch folder, so the report shows bare names.
set(Z ${CMAKE_CURRENT_SOURCE_DIR}/e2e/zol)

# Command line.
add_cli_case(zol no_args EXPECT zol/no_args.out)
add_cli_case(zol value_beyond_last ARGS -m EXPECT zol/no_args.out)
add_cli_case(zol no_option_first ARGS x -m mol.chg EXPECT zol/no_args.out)
add_cli_case(zol option_case ARGS -M mol.chg EXPECT zol/no_args.out)
add_cli_case(zol option_joined ARGS -m=mol.chg EXPECT zol/no_args.out)
add_cli_case(zol qtype_blank ARGS -m mol.chg -q EXPECT zol/q_blank.out)
add_cli_case(zol defaults ARGS -m nocharges.charges SETUP_COPY ${Z}/nocharges.charges
             EXPECT zol/defaults.out)
add_cli_case(zol icm5_toluene ARGS -m nocharges.charges -q icm5 -s toluene
             SETUP_COPY ${Z}/nocharges.charges EXPECT zol/icm5_toluene.out)
add_cli_case(zol later_option_wins ARGS -q cm5 -m nocharges.charges -q esp
             SETUP_COPY ${Z}/nocharges.charges EXPECT zol/q_twice.out)
add_cli_case(zol missing_with_keywords ARGS -m missing.chg -i kw.txt
             EXPECT zol/missing_with_keywords.out FILES kw.txt)
add_cli_case(zol long_name ARGS -m ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
             EXPECT zol/long_name.out)

# Keyword file.
add_cli_case(zol too_many_keywords ARGS -m nocharges.charges -i long.kw
             SETUP_COPY ${Z}/nocharges.charges ${Z}/long.kw EXPECT zol/too_many_keywords.out)
add_cli_case(zol bad_keyword_value ARGS -m nocharges.charges -i bad.kw
             SETUP_COPY ${Z}/nocharges.charges ${Z}/bad.kw EXPECT zol/bad_keyword.out STATUS 2
             STDERR_MATCH "EPS")
add_cli_case(zol keyword_file_not_created ARGS -m nocharges.charges -i nodir/kw
             SETUP_COPY ${Z}/nocharges.charges EXPECT zol/keyword_dir.out STATUS 2
             STDERR_MATCH "nodir/kw")

# Solvent table.
add_cli_case(zol solvent_blank ARGS -m nocharges.charges -s SETUP_COPY ${Z}/nocharges.charges
             EXPECT zol/solvent_blank.out)
add_cli_case(zol solvent_acetone ARGS -m nocharges.charges -s acetone
             SETUP_COPY ${Z}/nocharges.charges EXPECT zol/solvent_acetone.out)
add_cli_case(zol solvent_aceton ARGS -m nocharges.charges -s aceton
             SETUP_COPY ${Z}/nocharges.charges EXPECT zol/solvent_aceton.out)
add_cli_case(zol solvent_h2o ARGS -m nocharges.charges -s h2o
             SETUP_COPY ${Z}/nocharges.charges EXPECT zol/solvent_h2o.out)
add_cli_case(zol user_solvent ARGS -s xylene -m nocharges.charges -i user.kw
             SETUP_COPY ${Z}/nocharges.charges ${Z}/user.kw EXPECT zol/user_solvent.out)

# Charges file: one case per way the solute checks end a run.
add_cli_case(zol empty_charges_file ARGS -m empty.charges -q cm5 SETUP_COPY ${Z}/empty.charges
             EXPECT zol/empty_file.out STATUS 2 STDERR_MATCH "empty.charges")
add_cli_case(zol charges_file_unreadable ARGS -m . -q cm5 EXPECT zol/directory.out STATUS 2)
add_cli_case(zol no_coordinates_header ARGS -m noheader.charges -q cm5
             SETUP_COPY ${Z}/noheader.charges EXPECT zol/no_coordinates.out)
add_cli_case(zol atom_line_entries ARGS -m tab.charges -q cm5 SETUP_COPY ${Z}/tab.charges
             EXPECT zol/entries.out)
add_cli_case(zol atom_line_not_numbers ARGS -m titles.charges -q cm5
             SETUP_COPY ${Z}/titles.charges EXPECT zol/column_titles.out STATUS 2
             STDERR_MATCH "titles.charges, line 3")
add_cli_case(zol atoms_1001 ARGS -m atoms1001.charges -q cm5 SETUP_COPY ${Z}/atoms1001.charges
             EXPECT zol/atoms1001.out)
add_cli_case(zol close_contacts ARGS -m close.charges -q cm5 SETUP_COPY ${Z}/close.charges
             EXPECT zol/close.out)
add_cli_case(zol no_charges_header ARGS -m nocharges.charges -q cm5
             SETUP_COPY ${Z}/nocharges.charges EXPECT zol/defaults.out)
add_cli_case(zol charge_not_a_number ARGS -m badcharge.charges -q cm5
             SETUP_COPY ${Z}/badcharge.charges EXPECT zol/bad_charge.out STATUS 2
             STDERR_MATCH "badcharge.charges, line 7")
add_cli_case(zol charge_count ARGS -m count.charges -q cm5 SETUP_COPY ${Z}/count.charges
             EXPECT zol/count.out)
add_cli_case(zol charged_neutral_model ARGS -m cation.charges -q cm5
             SETUP_COPY ${Z}/cation.charges EXPECT zol/neutral_only.out)
add_cli_case(zol charge_off_one ARGS -m offcharge.charges -q icm5
             SETUP_COPY ${Z}/offcharge.charges EXPECT zol/deviates.out)

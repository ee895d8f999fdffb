# Several zol runs in one scratch folder, checking what only a sequence of runs shows: a surface
# file written, restored and written again; corrupted surface files; failed writes; the C1
# removal against the program's own tessera centres.
#   cmake -DPROGRAM=zol -DWORK=dir -DMOL=file.charges -DMODE=roundtrip|corrupt|writefail|c1
#         -P surface_runs.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(failed "")
macro(fail msg)
  string(APPEND failed "${msg}\n")
endmacro()

# Runs zol on MOL with the keyword text kw (one line) in dir; sets out, err and rc.
function(run_zol kw dir)
  file(WRITE ${dir}/kw "${kw}\n")
  execute_process(COMMAND ${PROGRAM} -m ${MOL} -q cm5 -i kw
    WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
  set(rc "${r}" PARENT_SCOPE)
endfunction()

function(energy_line text var)
  string(REGEX MATCH "\n Free solvation energy [^\n]*" m "${text}")
  set(${var} "${m}" PARENT_SCOPE)
endfunction()

# Little-endian int32 at a byte offset of a file (non-negative values).
function(i32_at f off var)
  file(READ ${f} h OFFSET ${off} LIMIT 4 HEX)
  string(SUBSTRING "${h}" 0 2 b0)
  string(SUBSTRING "${h}" 2 2 b1)
  string(SUBSTRING "${h}" 4 2 b2)
  string(SUBSTRING "${h}" 6 2 b3)
  math(EXPR v "0x${b3}${b2}${b1}${b0}")
  set(${var} ${v} PARENT_SCOPE)
endfunction()

function(sh cmd)
  execute_process(COMMAND sh -c "${cmd}" WORKING_DIRECTORY ${WORK} RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "setup step failed: ${cmd}")
  endif()
endfunction()

macro(expect_run_error what)
  if(NOT rc EQUAL 2)
    fail("${what}: exit status ${rc}, expected 2")
  endif()
  if(NOT err MATCHES "run-time error")
    fail("${what}: no run-time error report: ${err}")
  endif()
  if(out MATCHES "Free solvation energy")
    fail("${what}: the run went on")
  endif()
endmacro()

# The plain building run with W_SURF: every mode starts from it.
run_zol(" W_SURF" ${WORK})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building run: exit status ${rc}\n${out}\n${err}")
endif()
energy_line("${out}" built_energy)
if(built_energy STREQUAL "")
  message(FATAL_ERROR "building run: no energy line\n${out}")
endif()
file(RENAME ${WORK}/SURFACE ${WORK}/BUILT)
i32_at(${WORK}/BUILT 4 n)
math(EXPR off4 "720 + 24 * ${n}")
i32_at(${WORK}/BUILT ${off4} p)
math(EXPR off6 "756 + 24 * ${n} + 24 * ${p}")  # first iso value

if(MODE STREQUAL "roundtrip")
  file(SIZE ${WORK}/BUILT size)
  math(EXPR want "776 + 24 * ${n} + 36 * ${p} + 8 * ${p} * ${p}")
  if(NOT size EQUAL want OR NOT p GREATER 0)
    fail("surface file of ${size} bytes, expected ${want} (n ${n}, p ${p})")
  endif()

  # The name is upper-cased with the keyword string: any letter case finds SURFACE.
  file(COPY_FILE ${WORK}/BUILT ${WORK}/SURFACE)
  run_zol(" surface=Surface w_surf" ${WORK})
  if(NOT rc EQUAL 0)
    fail("restoring run: exit status ${rc}: ${err}")
  endif()
  if(NOT out MATCHES "\n\n Solvent-excluded surface restored\n")
    fail("restoring run: no restore line")
  endif()
  if(out MATCHES "surface is calculated")
    fail("restoring run built a surface")
  endif()
  energy_line("${out}" restored_energy)
  if(NOT restored_energy STREQUAL built_energy)
    fail("restored energy '${restored_energy}' differs from '${built_energy}'")
  endif()
  file(SHA256 ${WORK}/BUILT h1)
  file(SHA256 ${WORK}/SURFACE h2)
  if(NOT h1 STREQUAL h2)
    fail("surface written after a restore differs from the original")
  endif()

  # Tessera 1 moved to sphere 0, -5 or 1000: on no atom, so in no atom's sums, with its charge
  # still in the energy. All three restore to one energy, list their sphere under QS_PRINT and
  # are written back byte for byte.
  set(iso_energy "")
  foreach(c "ISO0|   0|\\000\\000\\000\\000" "ISOM5|  -5|\\373\\377\\377\\377"
            "ISO1000|1000|\\350\\003\\000\\000")
    string(REPLACE "|" ";" c "${c}")
    list(GET c 0 name)
    list(GET c 1 field)
    list(GET c 2 bytes)
    file(COPY_FILE ${WORK}/BUILT ${WORK}/${name})
    sh("printf '${bytes}' | dd of=${name} bs=1 seek=${off6} conv=notrunc 2>/dev/null")
    file(REMOVE ${WORK}/SURFACE)
    run_zol(" SURFACE=${name} W_SURF QS_PRINT" ${WORK})
    if(NOT rc EQUAL 0 OR NOT out MATCHES "\n i,ito,iso,isa,ap,qs   1   0${field}   0 ")
      fail("${name}: exit status ${rc}, or tessera 1 not listed on its sphere: ${err}")
    endif()
    energy_line("${out}" e)
    if(e STREQUAL "" OR (iso_energy AND NOT e STREQUAL iso_energy))
      fail("${name}: energy '${e}', expected '${iso_energy}'")
    endif()
    set(iso_energy "${e}")
    file(SHA256 ${WORK}/${name} read)
    file(SHA256 ${WORK}/SURFACE written)
    if(NOT read STREQUAL written)
      fail("${name}: surface written after its restore differs from it")
    endif()
  endforeach()

  # NEW_SURF wins over SURFACE= and replaces the file with a new build.
  file(WRITE ${WORK}/SURFACE "not a surface file")
  run_zol(" NEW_SURF SURFACE=SURFACE W_SURF" ${WORK})
  if(NOT rc EQUAL 0 OR out MATCHES "restored")
    fail("NEW_SURF run: exit status ${rc}, or it restored: ${err}")
  endif()
  file(SHA256 ${WORK}/SURFACE h3)
  if(NOT h1 STREQUAL h3)
    fail("NEW_SURF build wrote a different surface file")
  endif()

  run_zol(" SURFACE=nosuch" ${WORK})
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\n\n NOSUCH not found\\. Stop\n$")
    fail("missing surface file: exit status ${rc}:\n${out}")
  endif()

elseif(MODE STREQUAL "corrupt")
  math(EXPR off5 "744 + 24 * ${n}")
  math(EXPR cut "768 + 24 * ${n} + 36 * ${p} + 100")
  # name, then a shell step that spoils the copy X of the surface file
  set(put "dd of=X bs=1 conv=notrunc 2>/dev/null")
  set(cases
    "TRUNCATED|truncate -s ${cut} X"
    "NOTRAILER|truncate -s -4 X"
    "EMPTY|: > X"
    "LENGTHS|printf '\\005\\000\\000\\000' | ${put} seek=0"
    "SHORT|printf '\\010\\000\\000\\000' | ${put} seek=${off5}"
    "ATOMS|printf '\\377\\377\\377\\177' | ${put} seek=4"
    "TESSERAE|printf '\\377\\377\\377\\177' | ${put} seek=${off4}"
    "NEGATIVE|printf '\\377\\377\\377\\377' | ${put} seek=${off4}"
    "ISO|printf '\\351\\003\\000\\000' | ${put} seek=${off6}")
  foreach(c IN LISTS cases)
    string(FIND "${c}" "|" bar)
    string(SUBSTRING "${c}" 0 ${bar} name)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${c}" ${from} -1 step)
    file(COPY_FILE ${WORK}/BUILT ${WORK}/X)
    sh("${step}")
    file(RENAME ${WORK}/X ${WORK}/${name})
    run_zol(" SURFACE=${name}" ${WORK})
    expect_run_error("surface file ${name}")
  endforeach()

elseif(MODE STREQUAL "writefail")
  file(MAKE_DIRECTORY ${WORK}/SURFACE)
  run_zol(" W_SURF" ${WORK})
  expect_run_error("SURFACE is a directory")

  # A read-only folder (not enforced for root, who may write anywhere).
  file(MAKE_DIRECTORY ${WORK}/ro)
  sh("chmod 555 ro")
  execute_process(COMMAND sh -c "touch ro/probe 2>/dev/null" WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE writable)
  if(NOT writable EQUAL 0)
    run_zol(" W_SURF" ${WORK}/ro)
    expect_run_error("read-only folder")
  endif()
  sh("chmod 755 ro")

elseif(MODE STREQUAL "c1")
  run_zol(" QS_XYZ" ${WORK})
  file(STRINGS ${WORK}/solute_solvent.xyz lines)
  math(EXPR first "2 + ${n}")
  list(GET lines ${first} tessera)
  string(SUBSTRING "${tessera}" 3 -1 coords)
  string(REGEX MATCHALL "[-0-9.]+" xyz "${coords}")
  list(JOIN xyz "," centre)

  # R = 0.01 passes the single-precision threshold: the tessera within 0.01 goes.
  run_zol(" C1=(${centre},0.01)" ${WORK})
  if(NOT out MATCHES "\n\n Check of ${p}  QS elements \n 1 enclosed QS elements deleted !\n")
    fail("C1 with R = 0.01 around tessera 1 (${centre}):\n${out}")
  endif()
  file(READ ${WORK}/removed_qs.xyz removed)
  if(NOT removed STREQUAL " He${coords}\n")
    fail("removed_qs.xyz: '${removed}'")
  endif()
  file(STRINGS ${WORK}/solvent_qs.xyz kept)
  list(LENGTH kept k)
  math(EXPR want "${p} - 1")
  if(NOT k EQUAL want)
    fail("solvent_qs.xyz has ${k} lines, expected ${want}")
  endif()

  # Below the threshold, or a list of another length: the surface stays as built.
  file(REMOVE ${WORK}/removed_qs.xyz ${WORK}/solvent_qs.xyz)
  run_zol(" C1=(${centre},0.0099)" ${WORK})
  if(NOT out MATCHES "\n\n Check of ${p}  QS elements \n  NO enclosed QS elements found\n")
    fail("C1 with R = 0.0099:\n${out}")
  endif()
  energy_line("${out}" e)
  if(NOT e STREQUAL built_energy OR EXISTS ${WORK}/removed_qs.xyz)
    fail("C1 below the threshold changed the energy or opened its files")
  endif()
  foreach(vals "${centre}" "${centre},0.5,1")
    run_zol(" C1=(${vals})" ${WORK})
    energy_line("${out}" e)
    if(out MATCHES "Check of" OR NOT e STREQUAL built_energy)
      fail("C1=(${vals}) was not ignored:\n${out}")
    endif()
  endforeach()
  if(EXISTS ${WORK}/solvent_qs.xyz)
    fail("an ignored C1 opened solvent_qs.xyz")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()

if(failed)
  message(FATAL_ERROR "${failed}")
endif()

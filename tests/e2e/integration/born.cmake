# A lone ion in water on a van der Waals sphere against the Born energy
# -(eps-1)/eps * q^2/(2R) * 332.0637 kcal/mol, at every subdivision level. The solvent name H2O
# keeps the dielectric constant of water (78.5) and zeroes every correction coefficient, so
# the printed energy is the electrostatic energy itself.
#   cmake -DPROGRAM=zol -DWORK=dir -P born.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# ion: element, atomic number, charge, charge model, radius in hundredths of an angstrom. Na
# has no entry in the default radius set and keeps its base radius, Cl takes the set's; |E| of
# 72 and 94 makes 0.1% far coarser than the last printed digit.
set(ions "Na|11|1.0|XCM5|227" "Cl|17|-1.0|ICM5|175" "Na|11|1.0|ICM5|227" "Cl|17|-1.0|XCM5|175")

set(failed "")
foreach(ion IN LISTS ions)
  string(REPLACE "|" ";" ion "${ion}")
  list(GET ion 0 el)
  list(GET ion 1 z)
  list(GET ion 2 q)
  list(GET ion 3 model)
  list(GET ion 4 r100)
  file(WRITE ${WORK}/ion.charges
       "${el} ion\nAtomic coordinates\n${z} 0.31 -0.52 1.07\n\nGround state charges\n${q}\n")
  # Born energy in thousandths of a kcal/mol: 332.0637 * (77.5/78.5) / (2R), q^2 = 1.
  math(EXPR born "-(3320637 * 775 * 10) / (785 * 2 * ${r100})")
  foreach(ndiv 1 2 3 4 5)
    file(WRITE ${WORK}/kw " VDW NDIV=${ndiv}\n")
    execute_process(COMMAND ${PROGRAM} -m ion.charges -q ${model} -s h2o -i kw
      WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    set(what "${el} ${q} ${model} NDIV=${ndiv}")
    if(NOT rc EQUAL 0 OR NOT out MATCHES "The Van der Waals Surface is calculated")
      string(APPEND failed "${what}: exit status ${rc}, no van der Waals build\n${out}${err}\n")
      continue()
    endif()
    string(REGEX MATCH "\n Free solvation energy +(-?)([0-9]+)\\.([0-9][0-9][0-9]) kcal/mol\n" m
           "${out}")
    if(m STREQUAL "")
      string(APPEND failed "${what}: no energy line\n${out}\n")
      continue()
    endif()
    math(EXPR e "${CMAKE_MATCH_2} * 1000 + ${CMAKE_MATCH_3}")
    if(CMAKE_MATCH_1)
      math(EXPR e "-${e}")
    endif()
    # Within 0.1%: |e - born| * 1000 <= |born|.
    math(EXPR dev "(${e} - ${born}) * 1000")
    if(dev LESS 0)
      math(EXPR dev "-${dev}")
    endif()
    math(EXPR limit "-${born}")
    if(dev GREATER limit)
      string(APPEND failed "${what}: energy ${e}, Born ${born} (thousandths of a kcal/mol)\n")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()

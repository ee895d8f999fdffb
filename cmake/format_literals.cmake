# The format strings the programs use, collected from their sources into <dir>/formats.inc as
# a list of C++ string literals, one to a line with a trailing comma.
function(solv_format_literals dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/support/*.cpp
       ${PROJECT_SOURCE_DIR}/zol/*.cpp ${PROJECT_SOURCE_DIR}/surface/*.cpp
       ${PROJECT_SOURCE_DIR}/orvu/*.cpp)
  set(list "")
  foreach(f IN LISTS sources)
    file(READ ${f} text)
    # C++ literals that begin with "( and end with )": the format strings.
    string(REGEX MATCHALL "\"\\(([^\"\\\\\n]|\\\\.)*\\)\"" found "${text}")
    foreach(lit IN LISTS found)
      string(APPEND list "    ${lit},\n")
    endforeach()
  endforeach()
  file(WRITE ${dir}/formats.inc.new "${list}")
  # Rewritten only when the list changes, so an unchanged list rebuilds nothing.
  configure_file(${dir}/formats.inc.new ${dir}/formats.inc COPYONLY)
endfunction()

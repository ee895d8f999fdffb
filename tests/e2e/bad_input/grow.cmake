# Extends FILE in the scratch folder to SIZE bytes with a hole of zeros (no disk blocks), for a
# surface file whose matrix record is as long as its counts say. Included by run.cmake.
execute_process(COMMAND truncate -s ${SIZE} ${WORK}/${FILE} RESULT_VARIABLE grown)
if(NOT grown EQUAL 0)
  message(FATAL_ERROR "cannot extend ${FILE} to ${SIZE} bytes")
endif()

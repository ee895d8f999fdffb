# zol under address-space limits (memory_limit.sh, with ulimit and truncate): on the build host
# only, and not under the sanitizers, whose shadow memory needs more address space than any
# limit here leaves.
if(NOT CMAKE_CROSSCOMPILING AND NOT SOLV_SANITIZE AND NOT SOLV_TSAN)
  add_test(NAME e2e.zol.memory_limits
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/e2e/memory_limit.sh $<TARGET_FILE:zol>
      ${PROJECT_SOURCE_DIR}/examples ${CMAKE_CURRENT_BINARY_DIR}/e2e/zol_memory_limits)
  set_tests_properties(e2e.zol.memory_limits PROPERTIES ENVIRONMENT "${TEST_ENV}")
endif()

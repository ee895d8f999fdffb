# Throughput of the text layer: formatted records written to a file, lines read back in free
# form and in fixed fields.
add_executable(text_bench ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp)
target_link_libraries(text_bench PRIVATE solv_support)

target_sources(orbalon-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/bench_messages.cpp)
target_link_libraries(orbalon-bench PRIVATE orbalon_platform)

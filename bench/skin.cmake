# The skin: the background noise of every window paint.
target_sources(orbalon-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/bench_skin.cpp)
target_link_libraries(orbalon-bench PRIVATE orbalon_skin Qt6::Gui)

# The window on the offscreen platform: an album of 255 tracks, and the start-up over 1,000
# artists. Uses the fixtures of the metadata and catalogue fragments.
target_sources(orbalon-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/bench_window.cpp)
target_link_libraries(orbalon-bench PRIVATE orbalon_form)

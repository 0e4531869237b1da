# The album view on a slow share: a latencyfs view (FUSE) that each benchmark mounts itself.
find_program(ORBALON_LATENCYFS latencyfs
  PATHS ${CMAKE_SOURCE_DIR}/../shared/tools ${CMAKE_SOURCE_DIR}/../../shared/tools
  DOC "the latencyfs program the share benchmarks mount")
if(NOT ORBALON_LATENCYFS)
  set(ORBALON_LATENCYFS "")
endif()
target_sources(orbalon-bench PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bench_share.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatencyView.cpp)
target_compile_definitions(orbalon-bench PRIVATE ORBALON_LATENCYFS="${ORBALON_LATENCYFS}")
target_link_libraries(orbalon-bench PRIVATE orbalon_catalogue)

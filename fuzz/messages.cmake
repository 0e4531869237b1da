# The listening side's request parser, linked alone.
orbalon_add_fuzzer(fuzz_window_request ${CMAKE_CURRENT_SOURCE_DIR}/messages/FuzzWindowRequest.cpp
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/messages/seeds)
target_sources(fuzz_window_request PRIVATE ${CMAKE_SOURCE_DIR}/platform/WindowProtocol.cpp)

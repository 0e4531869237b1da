# The metadata readers over one album, against TagLib and against the bare reads they need.
pkg_check_modules(TAGLIB_BENCH REQUIRED IMPORTED_TARGET taglib)
target_sources(orbalon-bench PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bench_metadata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench_formats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlbumFixtures.cpp
  ${CMAKE_SOURCE_DIR}/tests/metadata/Mp3Builder.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
target_include_directories(orbalon-bench PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/metadata ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(orbalon-bench PRIVATE orbalon_metadata orbalon_catalogue PkgConfig::TAGLIB_BENCH)

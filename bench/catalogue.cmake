# The catalogue: covers against a full decode and Qt's reader, the lyrics lookup, the album index.
target_sources(orbalon-bench PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bench_catalogue.cpp
  ${CMAKE_SOURCE_DIR}/tests/catalogue/JpegFixture.cpp)
target_include_directories(orbalon-bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/catalogue)
pkg_check_modules(LIBJPEG_BENCH REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(orbalon-bench PRIVATE orbalon_catalogue Qt6::Gui PkgConfig::LIBJPEG_BENCH)

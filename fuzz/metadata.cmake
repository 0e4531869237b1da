# The three metadata readers, each over its pure byte-span functions, seeded with the shared MP3
# corpus when it is there. Each target compiles its reader's unit itself, so that libFuzzer's
# coverage instrumentation reaches the parser.
set(ORBALON_METADATA_SEEDS "")
if(EXISTS ${CMAKE_SOURCE_DIR}/../shared/corpus/mp3)
  set(ORBALON_METADATA_SEEDS ${CMAKE_SOURCE_DIR}/../shared/corpus/mp3)
endif()
foreach(unit MP3Info ID3v1 ID3v2)
  string(TOLOWER ${unit} name)
  orbalon_add_fuzzer(fuzz_metadata_${name} ${CMAKE_CURRENT_SOURCE_DIR}/metadata/Fuzz${unit}.cpp
    LIBS orbalon_platform SEEDS ${ORBALON_METADATA_SEEDS})
  target_sources(fuzz_metadata_${name} PRIVATE ${CMAKE_SOURCE_DIR}/metadata/${unit}.cpp)
endforeach()

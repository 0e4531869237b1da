# The metadata readers, each over its pure byte-span functions, seeded with the shared MP3
# corpus when it is there and with small FLAC, Ogg Vorbis and Opus files of our own.
set(ORBALON_METADATA_SEEDS "")
if(EXISTS ${CMAKE_SOURCE_DIR}/../shared/corpus/mp3)
  set(ORBALON_METADATA_SEEDS ${CMAKE_SOURCE_DIR}/../shared/corpus/mp3)
endif()
foreach(unit MP3Info ID3v1 ID3v2 DesktopId3v2 VorbisFiles VorbisComment)
  string(TOLOWER ${unit} name)
  orbalon_add_fuzzer(fuzz_metadata_${name} ${CMAKE_CURRENT_SOURCE_DIR}/metadata/Fuzz${unit}.cpp
    LIBS orbalon_metadata
    SEEDS ${ORBALON_METADATA_SEEDS} ${CMAKE_CURRENT_SOURCE_DIR}/metadata/seeds)
endforeach()

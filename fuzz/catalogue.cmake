# The catalogue's readers of outside input: albums.txt, texts.dat, cover pictures, the track files
# as the album read opens them and the track file names.
set(CATALOGUE_SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/catalogue/seeds)
orbalon_add_fuzzer(fuzz_albums_txt catalogue/FuzzAlbumsTxt.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/albums)
orbalon_add_fuzzer(fuzz_lyrics_lookup catalogue/FuzzLyricsLookup.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/lyrics)
orbalon_add_fuzzer(fuzz_cover_decode catalogue/FuzzCoverDecode.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/cover)
set(CATALOGUE_TRACK_SEEDS ${CATALOGUE_SEEDS}/tracks)
if(EXISTS ${CMAKE_SOURCE_DIR}/../shared/corpus/mp3)
  list(APPEND CATALOGUE_TRACK_SEEDS ${CMAKE_SOURCE_DIR}/../shared/corpus/mp3)
endif()
orbalon_add_fuzzer(fuzz_track_file catalogue/FuzzTrackFile.cpp
  LIBS orbalon_catalogue orbalon_metadata SEEDS ${CATALOGUE_TRACK_SEEDS})
orbalon_add_fuzzer(fuzz_file_name_rule catalogue/FuzzFileNameRule.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/filenames)

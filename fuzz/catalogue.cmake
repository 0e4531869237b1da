# The catalogue's readers of outside input: albums.txt, texts.dat, .lrc lyrics, cover pictures
# (JPEG, PNG, their headers), cover file names, the track files as the album read opens them and
# the track file names; and its sorts against the bubble sorts they replaced.
set(CATALOGUE_SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/catalogue/seeds)
orbalon_add_fuzzer(fuzz_albums_txt catalogue/FuzzAlbumsTxt.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/albums)
orbalon_add_fuzzer(fuzz_lyrics_lookup catalogue/FuzzLyricsLookup.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/lyrics)
orbalon_add_fuzzer(fuzz_cover_decode catalogue/FuzzCoverDecode.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/cover ${CATALOGUE_SEEDS}/png)
orbalon_add_fuzzer(fuzz_cover_header catalogue/FuzzCoverHeader.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/cover ${CATALOGUE_SEEDS}/png)
orbalon_add_fuzzer(fuzz_cover_names catalogue/FuzzCoverNames.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/cover-names)
orbalon_add_fuzzer(fuzz_lrc_lyrics catalogue/FuzzLrcLyrics.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/lrc)
set(CATALOGUE_TRACK_SEEDS ${CATALOGUE_SEEDS}/tracks)
if(EXISTS ${CMAKE_SOURCE_DIR}/../shared/corpus/mp3)
  list(APPEND CATALOGUE_TRACK_SEEDS ${CMAKE_SOURCE_DIR}/../shared/corpus/mp3)
endif()
orbalon_add_fuzzer(fuzz_track_file catalogue/FuzzTrackFile.cpp
  LIBS orbalon_catalogue orbalon_metadata SEEDS ${CATALOGUE_TRACK_SEEDS})
orbalon_add_fuzzer(fuzz_file_name_rule catalogue/FuzzFileNameRule.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/filenames)
orbalon_add_fuzzer(fuzz_sort_equivalence catalogue/FuzzSortEquivalence.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/sorts)

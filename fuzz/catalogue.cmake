# The catalogue's readers of outside input: albums.txt, texts.dat and cover pictures; and its
# sorts against the bubble sorts they replaced.
set(CATALOGUE_SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/catalogue/seeds)
orbalon_add_fuzzer(fuzz_albums_txt catalogue/FuzzAlbumsTxt.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/albums)
orbalon_add_fuzzer(fuzz_lyrics_lookup catalogue/FuzzLyricsLookup.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/lyrics)
orbalon_add_fuzzer(fuzz_cover_decode catalogue/FuzzCoverDecode.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/cover)
orbalon_add_fuzzer(fuzz_sort_equivalence catalogue/FuzzSortEquivalence.cpp
  LIBS orbalon_catalogue SEEDS ${CATALOGUE_SEEDS}/sorts)

# The catalogue's readers of outside input: albums.txt, texts.dat, .lrc lyrics, cover pictures
# (JPEG, PNG, their headers) and cover file names.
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

# The player's reader of outside input: .m3u playlists.
orbalon_add_fuzzer(fuzz_m3u_playlist player/FuzzM3u.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/seeds)

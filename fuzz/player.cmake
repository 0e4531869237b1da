# The player's readers of outside input: .m3u playlists, and the URLs callers on the bus send.
orbalon_add_fuzzer(fuzz_m3u_playlist player/FuzzM3u.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/seeds)

# URLs that callers on the session bus ask the player to open.
orbalon_add_fuzzer(fuzz_file_url player/FuzzFileUrl.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/url-seeds)

# Sound files of every format the player decodes.
orbalon_add_fuzzer(fuzz_track_decoder player/FuzzTrackDecoder.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/decoder-seeds)

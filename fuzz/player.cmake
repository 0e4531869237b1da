# The player's readers of outside input: .m3u playlists, the URLs and other arguments callers on
# the bus send, and command lines.
orbalon_add_fuzzer(fuzz_m3u_playlist player/FuzzM3u.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/seeds)

# URLs that callers on the session bus ask the player to open.
orbalon_add_fuzzer(fuzz_file_url player/FuzzFileUrl.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/url-seeds)

# Volumes, jumps, positions and URIs from callers on the session bus.
orbalon_add_fuzzer(fuzz_bus_arguments player/FuzzBusArguments.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/bus-seeds)

# The player's own command line and the ones a second process hands over.
orbalon_add_fuzzer(fuzz_player_command_line player/FuzzCommandLine.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/command-line-seeds)

# Sound files of every format the player decodes.
orbalon_add_fuzzer(fuzz_track_decoder player/FuzzTrackDecoder.cpp
  LIBS orbalon_player_core SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/player/decoder-seeds)

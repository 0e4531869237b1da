# The player: start-up of sound, pause, and the real program's CPU, memory and clock over 10 s,
# also through a sound server of the run's own, whose sink is recorded to hear when a pause is.
find_library(MP3LAME_BENCH_LIBRARY mp3lame REQUIRED)
pkg_check_modules(PULSE_BENCH REQUIRED IMPORTED_TARGET libpulse)
target_sources(orbalon-bench PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bench_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SinkRecorder.cpp
  ${CMAKE_SOURCE_DIR}/tests/player/Mp3Fixture.cpp
  ${CMAKE_SOURCE_DIR}/tests/player/PlayerLauncher.cpp
  ${CMAKE_SOURCE_DIR}/tests/player/PrivatePulse.cpp)
target_include_directories(orbalon-bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/player)
target_link_libraries(orbalon-bench PRIVATE orbalon_player_core orbalon_playback
  ${MP3LAME_BENCH_LIBRARY} PkgConfig::PULSE_BENCH)
target_compile_definitions(orbalon-bench PRIVATE
  ORBALON_PLAYER_PROGRAM="$<TARGET_FILE:orbalon-player>")
add_dependencies(orbalon-bench orbalon-player)

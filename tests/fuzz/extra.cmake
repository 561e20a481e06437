# libFuzzer targets for the content document loader, the settings file reader, the progress
# file reader, shared level files and the replay file reader; configure with
# clang and -DRAGFIGHT_FUZZ=ON (tests/fuzz/run-fuzzer does it all).
if(RAGFIGHT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RAGFIGHT_FUZZ needs clang (CXX=clang++)")
  endif()
  add_executable(fuzz_documents ${CMAKE_CURRENT_LIST_DIR}/FuzzDocuments.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/../engine/assets/AssetTestComponents.cpp)
  add_executable(fuzz_settings ${CMAKE_CURRENT_LIST_DIR}/FuzzSettingsFile.cpp)
  add_executable(fuzz_progress ${CMAKE_CURRENT_LIST_DIR}/FuzzProgressFile.cpp)
  # Shared level files, checked against the real content as MY LEVELS takes them in. Clang 14
  # cannot emit its function-type check for the game's coroutines beside the fuzzer's coverage
  # ("Cannot represent a difference across sections"), so the game library goes without that one.
  target_compile_options(ragfight_game PRIVATE -fno-sanitize=function)
  add_executable(fuzz_levels ${CMAKE_CURRENT_LIST_DIR}/FuzzLevelFiles.cpp)
  target_compile_options(fuzz_levels PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_levels PRIVATE -fsanitize=fuzzer)
  target_include_directories(fuzz_levels PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(fuzz_levels PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ragfight_game>"
                        "$<LINK_LIBRARY:WHOLE_ARCHIVE,ragfight_engine>" box2d::box2d SDL2::SDL2 PkgConfig::SDL2_EXTRA)
  add_executable(fuzz_replays ${CMAKE_CURRENT_LIST_DIR}/FuzzReplayFile.cpp)
  foreach(target fuzz_documents fuzz_settings fuzz_progress fuzz_replays)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_compile_definitions(${target} PRIVATE RAGFIGHT_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}/..")
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ragfight_engine>" box2d::box2d SDL2::SDL2
                          PkgConfig::SDL2_EXTRA)
  endforeach()
endif()

# Command-line tests: run the built program and check exit codes and messages.
add_test(NAME app_command_line
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_test.sh $<TARGET_FILE:ragfight>)
set_tests_properties(app_command_line PROPERTIES TIMEOUT 300)
add_test(NAME app_balance_report
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/balance_test.sh $<TARGET_FILE:ragfight> ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(app_balance_report PROPERTIES TIMEOUT 300)
add_test(NAME app_coins_kept_across_runs
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/coins_kept_test.sh $<TARGET_FILE:ragfight>)
set_tests_properties(app_coins_kept_across_runs PROPERTIES TIMEOUT 300)
add_test(NAME app_progress_kept_across_runs
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/progress_kept_test.sh $<TARGET_FILE:ragfight>)
set_tests_properties(app_progress_kept_across_runs PROPERTIES TIMEOUT 300)

# The program's own commands run in-process, where their output is checked pixel by pixel.
add_executable(app_tests ${CMAKE_CURRENT_LIST_DIR}/IconsTest.cpp ${CMAKE_SOURCE_DIR}/app/IconsCommand.cpp
  ${CMAKE_SOURCE_DIR}/app/ContentPaths.cpp ${CMAKE_CURRENT_LIST_DIR}/../support/TestMain.cpp)
target_compile_options(app_tests PRIVATE ${RAGFIGHT_WARNINGS})
target_include_directories(app_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(app_tests PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ragfight_game>" "$<LINK_LIBRARY:WHOLE_ARCHIVE,ragfight_engine>" box2d::box2d SDL2::SDL2 PkgConfig::SDL2_EXTRA GTest::gtest)
gtest_discover_tests(app_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
add_test(NAME app_progress_file
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/progress_file_test.sh $<TARGET_FILE:ragfight>)
set_tests_properties(app_progress_file PROPERTIES TIMEOUT 300)
add_test(NAME app_interrupt_during_load
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/interrupt_during_load_test.sh $<TARGET_FILE:ragfight> ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(app_interrupt_during_load PROPERTIES TIMEOUT 300)
add_test(NAME app_level_files
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/level_files_test.sh $<TARGET_FILE:ragfight> ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(app_level_files PROPERTIES TIMEOUT 300)
add_test(NAME app_replays
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay_test.sh $<TARGET_FILE:ragfight> ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(app_replays PROPERTIES TIMEOUT 300)
add_test(NAME app_replay_watch
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay_watch_test.sh $<TARGET_FILE:ragfight> ${CMAKE_SOURCE_DIR}/tests/replays ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(app_replay_watch PROPERTIES TIMEOUT 300)

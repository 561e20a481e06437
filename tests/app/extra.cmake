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

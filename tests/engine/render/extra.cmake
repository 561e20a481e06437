# The window's fullscreen on a real X display with no window manager (Xvfb, from scripts/deps).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME window_fullscreen_xvfb
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_window_test.sh ${XVFB_RUN} $<TARGET_FILE:engine_tests>)
  # A real display brings in D-Bus and the GL driver, which keep memory to the end on purpose; the
  # window code itself is leak-checked by the dummy-driver tests.
  # Its displays are numbered from 75 up, apart from the command-line test's windowed run (99 up).
  set_tests_properties(window_fullscreen_xvfb PROPERTIES
                       ENVIRONMENT "RAGFIGHT_XVFB=1;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" TIMEOUT 180
                       SKIP_RETURN_CODE 77)
endif()

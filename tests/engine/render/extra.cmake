# The window's fullscreen on a real X display with no window manager (Xvfb, from scripts/deps).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME window_fullscreen_xvfb
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x900x24" $<TARGET_FILE:engine_tests>
                   --gtest_filter=WindowOnXTest.*)
  # A real display brings in D-Bus and the GL driver, which keep memory to the end on purpose; the
  # window code itself is leak-checked by the dummy-driver tests.
  set_tests_properties(window_fullscreen_xvfb PROPERTIES
                       ENVIRONMENT "RAGFIGHT_XVFB=1;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" TIMEOUT 120)
endif()

# Extra targets and tests of the console area.

if(BENCHMK_TESTS)
  # The report on a real terminal (tmux), at 80 and 132 columns.
  add_test(NAME terminal_layout
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/console/terminal_layout_test.py
                   $<TARGET_FILE:benchmk> ${BENCHMK_TEST_EMULATOR_ARGUMENTS})
  set_tests_properties(terminal_layout PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200)
endif()

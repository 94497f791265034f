# Extra targets and tests of the fields area.

if(BENCHMK_TESTS)
  # The differential test: a driver that runs the services on cases from its
  # standard input, and a script that compares it with Python's integers.
  add_executable(benchmk_fields_oracle ${PROJECT_SOURCE_DIR}/tests/programs/fields_oracle/main.cpp)
  target_link_libraries(benchmk_fields_oracle PRIVATE benchmk_checked)
  add_test(NAME fields_oracle
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/fields/oracle.py
                   --driver $<TARGET_FILE:benchmk_fields_oracle>)
endif()

# Extra targets and tests of the fields area.

if(BENCHMK_TESTS)
  # The differential test: a driver that runs the services on cases from its
  # standard input, and a script that compares it with Python's integers.
  add_executable(benchmk_fields_oracle ${PROJECT_SOURCE_DIR}/tests/programs/fields_oracle/main.cpp)
  target_link_libraries(benchmk_fields_oracle PRIVATE benchmk_checked)
  add_test(NAME fields_oracle
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/fields/oracle.py
                   --driver $<TARGET_FILE:benchmk_fields_oracle>)
  # Test 12's operation, as the program runs it, uses no floating point.
  add_test(NAME no_floating_point_in_test12
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/fields/no_floating_point_test.py
                   $<TARGET_FILE:benchmk>)
  set_tests_properties(no_floating_point_in_test12 PROPERTIES SKIP_RETURN_CODE 77)
endif()

if(BENCHMK_FUZZ)
  # One libFuzzer target per service, against the whole library compiled with
  # the same sanitizers and its precondition checks on.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BENCHMK_FUZZ needs clang++ (libFuzzer)")
  endif()
  set(BENCHMK_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  add_library(benchmk_fuzzed STATIC ${BENCHMK_SOURCES})
  target_include_directories(benchmk_fuzzed PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(benchmk_fuzzed PRIVATE -UNDEBUG
                         -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_custom_target(fuzz_targets)
  foreach(service add_packed divide_binary move_binary move_rounded square_root)
    add_executable(fuzz_${service} ${PROJECT_SOURCE_DIR}/fuzz/${service}_fuzz.cpp)
    target_compile_options(fuzz_${service} PRIVATE -UNDEBUG ${BENCHMK_FUZZ_FLAGS})
    target_link_options(fuzz_${service} PRIVATE ${BENCHMK_FUZZ_FLAGS})
    target_link_libraries(fuzz_${service} PRIVATE benchmk_fuzzed)
    add_dependencies(fuzz_targets fuzz_${service})
  endforeach()
endif()

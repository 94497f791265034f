# Extra targets and tests of the operations area.

option(BENCHMK_NO_STORE_BARRIER
  "Leave out the barrier between the steps of the timed operations (only to see the write-count proof fail)"
  OFF)
if(BENCHMK_NO_STORE_BARRIER)
  target_compile_definitions(benchmk_core PRIVATE BENCHMK_NO_STORE_BARRIER)
  target_compile_definitions(benchmk_checked PRIVATE BENCHMK_NO_STORE_BARRIER)
endif()

# The proof that every timed call does its writes: the whole run under callgrind.
# It needs a build without sanitizers, which valgrind cannot run.
if(BENCHMK_TESTS AND NOT BENCHMK_SANITIZE)
  find_program(BENCHMK_VALGRIND valgrind)
  if(NOT BENCHMK_VALGRIND)
    message(WARNING "valgrind not found: the write-count proof will fail")
    set(BENCHMK_VALGRIND valgrind)
  endif()
  add_test(NAME operations_write_count_proof
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/operations/write_count_proof.py
            ${BENCHMK_VALGRIND} $<TARGET_FILE:benchmk_seamed> $<TARGET_FILE:benchmk>
            ${BENCHMK_TEST_EMULATOR_ARGUMENTS})
  # Under an emulator the proof skips itself (77): valgrind runs only the build machine's programs.
  set_tests_properties(operations_write_count_proof PROPERTIES TIMEOUT 900 LABELS valgrind
                       SKIP_RETURN_CODE 77)
endif()

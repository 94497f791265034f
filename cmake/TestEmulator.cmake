# How the tests start the programs this build makes.
#
# A cross build's programs run under CMAKE_CROSSCOMPILING_EMULATOR (a list:
# the emulator and its leading arguments, such as qemu-aarch64;-L;/usr/...).
# add_test puts it in front of a target named as the COMMAND by itself; the
# tests that start the programs themselves get it from these variables:
#
#   BENCHMK_TEST_EMULATOR             the list, empty in a native build
#   BENCHMK_TEST_EMULATOR_DEFINITION  compile definition BENCHMK_EMULATOR, a
#                                     C string of the words separated by ';'
#   BENCHMK_TEST_EMULATOR_ARGUMENTS   one --emulator=WORD per word, for the
#                                     test scripts
#   BENCHMK_TEST_EMULATED             whether the programs run under an emulator
#
# and writes the list to ${CMAKE_BINARY_DIR}/test-emulator, one word a line.

set(BENCHMK_TEST_EMULATOR "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(BENCHMK_TEST_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
  # An emulator named bare is found on PATH when the tests run, by ctest and
  # by the tests themselves (tests/support/program_search.h); say now when it
  # is not there.
  list(GET BENCHMK_TEST_EMULATOR 0 _benchmk_emulator)
  if(NOT _benchmk_emulator MATCHES "/")
    find_program(_benchmk_emulator_path ${_benchmk_emulator} NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
    if(NOT _benchmk_emulator_path)
      message(WARNING "The emulator ${_benchmk_emulator} is not on PATH: the tests cannot run "
                      "the programs (Debian: apt-get install qemu-user)")
    endif()
  endif()
endif()

list(JOIN BENCHMK_TEST_EMULATOR "\\;" _benchmk_emulator_words)
set(BENCHMK_TEST_EMULATOR_DEFINITION "BENCHMK_EMULATOR=\"${_benchmk_emulator_words}\"")

set(BENCHMK_TEST_EMULATOR_ARGUMENTS "")
foreach(_benchmk_word IN LISTS BENCHMK_TEST_EMULATOR)
  list(APPEND BENCHMK_TEST_EMULATOR_ARGUMENTS "--emulator=${_benchmk_word}")
endforeach()

if(BENCHMK_TEST_EMULATOR)
  set(BENCHMK_TEST_EMULATED ON)
else()
  set(BENCHMK_TEST_EMULATED OFF)
endif()

list(JOIN BENCHMK_TEST_EMULATOR "\n" _benchmk_emulator_lines)
file(WRITE ${CMAKE_BINARY_DIR}/test-emulator "${_benchmk_emulator_lines}")

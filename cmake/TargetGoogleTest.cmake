# GoogleTest and Google Benchmark for a cross build.
#
# The build machine's GoogleTest libraries are for the build machine, so a
# cross build compiles Debian's GoogleTest sources (/usr/src/googletest,
# package googletest) as part of this build, with the same toolchain: they
# define the targets GTest::gtest and GTest::gtest_main, which the tests link,
# and CMakeLists.txt then looks for no installed GoogleTest. Google Benchmark
# has no such sources: the benchmarks are built only when the target's
# package is found, and left out otherwise.
#
# Does nothing in a native build, which finds the installed GoogleTest.

if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()

# GoogleTest alone (no GoogleMock), built only for the tests and not
# installed with the program. A function, so that the settings made for it
# stay with it: it is not linked with link-time optimisation, which its old
# policies would refuse with a warning.
function(benchmk_add_target_gtest)
  set(BUILD_GMOCK OFF CACHE BOOL "Build GoogleMock with GoogleTest" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest with the project" FORCE)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION OFF)
  add_subdirectory(${BENCHMK_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/target-gtest EXCLUDE_FROM_ALL)
  # Its sources and headers are the library's, not ours: our warnings stay
  # out of them, as they do for an installed GoogleTest, also when the flags
  # make warnings errors (g++ 12 warns of false overlaps in its string code).
  foreach(target IN ITEMS gtest gtest_main)
    target_compile_options(${target} PRIVATE -w)
    get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
    set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}")
  endforeach()
endfunction()

if(BENCHMK_TESTS)
  set(BENCHMK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
  if(EXISTS ${BENCHMK_GTEST_SOURCE}/CMakeLists.txt)
    benchmk_add_target_gtest()
  elseif(BENCHMK_REQUIRE_TEST_LIBRARIES)
    message(FATAL_ERROR "No GoogleTest sources in ${BENCHMK_GTEST_SOURCE} to build for the "
                        "target (Debian: apt-get install googletest)")
  else()
    message(STATUS "No GoogleTest sources in ${BENCHMK_GTEST_SOURCE} to build for the target "
                   "(Debian: apt-get install googletest)")
  endif()
endif()

if(BENCHMK_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(STATUS "No Google Benchmark for ${CMAKE_SYSTEM_PROCESSOR}: benchmarks not built")
    # Shadows the option for this configuration only.
    set(BENCHMK_BENCH OFF)
  endif()
endif()

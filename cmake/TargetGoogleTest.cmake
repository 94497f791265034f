# GoogleTest and Google Benchmark for a cross build.
#
# The build machine's GoogleTest libraries are for the build machine, so a
# cross build compiles Debian's GoogleTest sources (/usr/src/googletest,
# package googletest) with the same toolchain, once, at configure time, and
# installs them into the build tree, where find_package(GTest) then finds
# them. Google Benchmark has no such sources: the benchmarks are built only
# when the target's package is found, and left out otherwise.
#
# Does nothing in a native build.

if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()

if(BENCHMK_TESTS)
  set(BENCHMK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
  set(_benchmk_gtest_prefix ${CMAKE_BINARY_DIR}/target-gtest)
  set(_benchmk_gtest_build ${CMAKE_BINARY_DIR}/target-gtest-build)
  if(NOT EXISTS ${_benchmk_gtest_prefix}/lib/cmake/GTest/GTestConfig.cmake)
    if(NOT EXISTS ${BENCHMK_GTEST_SOURCE}/CMakeLists.txt)
      message(FATAL_ERROR "No GoogleTest sources in ${BENCHMK_GTEST_SOURCE} to build for the "
                          "target (Debian: apt-get install googletest)")
    endif()
    message(STATUS "Building GoogleTest for ${CMAKE_SYSTEM_PROCESSOR} into ${_benchmk_gtest_prefix}")
    get_filename_component(_benchmk_toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE
                           BASE_DIR ${CMAKE_SOURCE_DIR})
    foreach(_benchmk_step
        "-S;${BENCHMK_GTEST_SOURCE};-B;${_benchmk_gtest_build};-DCMAKE_BUILD_TYPE=Release;-DCMAKE_TOOLCHAIN_FILE=${_benchmk_toolchain};-DCMAKE_INSTALL_PREFIX=${_benchmk_gtest_prefix};-DBUILD_GMOCK=OFF"
        "--build;${_benchmk_gtest_build};--parallel"
        "--install;${_benchmk_gtest_build}")
      execute_process(COMMAND ${CMAKE_COMMAND} ${_benchmk_step}
                      RESULT_VARIABLE _benchmk_result
                      OUTPUT_VARIABLE _benchmk_output ERROR_VARIABLE _benchmk_output)
      if(NOT _benchmk_result EQUAL 0)
        message(FATAL_ERROR "Building GoogleTest for the target failed:\n${_benchmk_output}")
      endif()
    endforeach()
  endif()
  set(GTest_DIR ${_benchmk_gtest_prefix}/lib/cmake/GTest CACHE PATH "GoogleTest for the target" FORCE)
endif()

if(BENCHMK_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(STATUS "No Google Benchmark for ${CMAKE_SYSTEM_PROCESSOR}: benchmarks not built")
    # Shadows the option for this configuration only.
    set(BENCHMK_BENCH OFF)
  endif()
endif()

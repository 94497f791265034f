# What the POSIX platform calls may use beyond POSIX, as configure checks:
# each one found is a compile definition BENCHMK_HAVE_NAME=1 (0 otherwise) on
# the INTERFACE library benchmk_platform_checks, and the calls fall back to
# POSIX alone without it (src/platform/posix/). BENCHMK_FORCE_PORTABLE_PLATFORM
# sets every check of a system's own call to 0, so that the fallbacks are
# built and tested on a machine that has the calls (CI does it once).
#
# The tests use two things of one system's own too, checked and forced off
# by the same rule, on the INTERFACE library benchmk_test_platform_checks:
# they skip, saying why, what needs a missing one.
include(CheckCXXSourceCompiles)
include(CheckCXXSymbolExists)

option(BENCHMK_FORCE_PORTABLE_PLATFORM
  "Build the POSIX platform calls without the calls of one system (only to test the fallbacks)"
  OFF)

add_library(benchmk_platform_checks INTERFACE)
add_library(benchmk_test_platform_checks INTERFACE)

if(NOT WIN32)
  if(BENCHMK_FORCE_PORTABLE_PLATFORM)
    set(BENCHMK_HAVE_GETAUXVAL_EXECFN OFF)
    set(BENCHMK_HAVE_SYS_CLOCK_GETTIME OFF)
    set(BENCHMK_HAVE_DEV_FULL OFF)
  else()
    # getauxval(AT_EXECFN), Linux's: the program's file name, at the top of
    # the stack area. Without it the environment's strings mark the top.
    check_cxx_symbol_exists(getauxval "sys/auxv.h" BENCHMK_HAVE_GETAUXVAL)
    if(BENCHMK_HAVE_GETAUXVAL)
      check_cxx_symbol_exists(AT_EXECFN "sys/auxv.h" BENCHMK_HAVE_GETAUXVAL_EXECFN)
    else()
      set(BENCHMK_HAVE_GETAUXVAL_EXECFN OFF)
    endif()

    # For the tests. syscall(SYS_clock_gettime), Linux's: the real-time clock
    # read by a system call of its own, which a trace shows (the trace's
    # visible clock).
    check_cxx_source_compiles([[
      #include <sys/syscall.h>
      #include <time.h>
      #include <unistd.h>
      int main() {
        struct timespec now {};
        return static_cast<int>(syscall(SYS_clock_gettime, CLOCK_REALTIME, &now));
      }
    ]] BENCHMK_HAVE_SYS_CLOCK_GETTIME)
    # /dev/full, a device every write to fails as on a full disk (Linux,
    # FreeBSD). Looked for on the build machine, where the tests run, also
    # those of a cross build under its emulator.
    if(EXISTS /dev/full)
      set(BENCHMK_HAVE_DEV_FULL ON)
    else()
      set(BENCHMK_HAVE_DEV_FULL OFF)
    endif()
  endif()

  # The linker's marks of the image's start and the end of its code (GNU ld,
  # gold, lld; not the macOS linker): the program's code for the location
  # line, which names no position without them. A property of the linker,
  # not a call of the system, so not forced off: the location line's tests
  # need it.
  check_cxx_source_compiles([[
    extern "C" const char __executable_start[];
    extern "C" const char etext[];
    int main() { return __executable_start < etext ? 0 : 1; }
  ]] BENCHMK_HAVE_CODE_MARKS)
endif()

# Each check as a definition of 0 or 1 on its library; on Windows every one
# is 0 (none of them applies there).
function(benchmk_define_checks library)
  foreach(check IN LISTS ARGN)
    if(BENCHMK_HAVE_${check})
      target_compile_definitions(${library} INTERFACE BENCHMK_HAVE_${check}=1)
    else()
      target_compile_definitions(${library} INTERFACE BENCHMK_HAVE_${check}=0)
    endif()
  endforeach()
endfunction()
benchmk_define_checks(benchmk_platform_checks GETAUXVAL_EXECFN CODE_MARKS)
benchmk_define_checks(benchmk_test_platform_checks SYS_CLOCK_GETTIME DEV_FULL)

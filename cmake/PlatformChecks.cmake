# What the POSIX platform calls may use beyond POSIX, as configure checks:
# each one found is a compile definition BENCHMK_HAVE_NAME=1 (0 otherwise) on
# the INTERFACE library benchmk_platform_checks, and the calls fall back to
# POSIX alone without it (src/platform/posix/). BENCHMK_FORCE_PORTABLE_PLATFORM
# sets every check of a system's own call to 0, so that the fallbacks are
# built and tested on a machine that has the calls (CI does it once).
include(CheckCXXSourceCompiles)
include(CheckCXXSymbolExists)

option(BENCHMK_FORCE_PORTABLE_PLATFORM
  "Build the POSIX platform calls without the calls of one system (only to test the fallbacks)"
  OFF)

add_library(benchmk_platform_checks INTERFACE)

if(NOT WIN32)
  # getauxval(AT_EXECFN), Linux's: the program's file name, at the top of the
  # stack area. Without it the environment's strings mark the top.
  if(BENCHMK_FORCE_PORTABLE_PLATFORM)
    set(BENCHMK_HAVE_GETAUXVAL_EXECFN OFF)
  else()
    check_cxx_symbol_exists(getauxval "sys/auxv.h" BENCHMK_HAVE_GETAUXVAL)
    if(BENCHMK_HAVE_GETAUXVAL)
      check_cxx_symbol_exists(AT_EXECFN "sys/auxv.h" BENCHMK_HAVE_GETAUXVAL_EXECFN)
    else()
      set(BENCHMK_HAVE_GETAUXVAL_EXECFN OFF)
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

  foreach(check IN ITEMS GETAUXVAL_EXECFN CODE_MARKS)
    if(BENCHMK_HAVE_${check})
      target_compile_definitions(benchmk_platform_checks INTERFACE BENCHMK_HAVE_${check}=1)
    else()
      target_compile_definitions(benchmk_platform_checks INTERFACE BENCHMK_HAVE_${check}=0)
    endif()
  endforeach()
endif()

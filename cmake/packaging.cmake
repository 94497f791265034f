# Manual pages, package documents and the Debian packages.
#
# Every installed file belongs to one component, and each component is one
# Debian package:
#   benchmk        the program, its manual page, copyright and changelog;
#   benchmk-ns     the companion (when Google Benchmark was found), likewise;
#   benchmk-chart  with it, the Python package that compares the runs:
#                  benchmk-chart and benchmk-compare with their manual pages,
#                  of architecture all, the one that needs matplotlib.
# From the Release build in build/, one command writes the packages there:
#   cmake --build build --target package
# (the same as `cpack` run in build/, or `cpack --config build/CPackConfig.cmake`
# run in the source folder).

include(GNUInstallDirs)

set(BENCHMK_PACKAGES benchmk)
if(TARGET benchmk-ns)
  list(APPEND BENCHMK_PACKAGES benchmk-ns benchmk-chart)
endif()

# The changelog's latest entry is the release being built: a new version in
# project() needs an entry of its own.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog BENCHMK_CHANGELOG_TOP LIMIT_COUNT 1)
string(REPLACE "." "\\." BENCHMK_VERSION_PATTERN ${PROJECT_VERSION})
if(NOT BENCHMK_CHANGELOG_TOP MATCHES "^benchmk \\(${BENCHMK_VERSION_PATTERN}\\) ")
  message(WARNING "packaging/changelog: the latest entry is not for version ${PROJECT_VERSION}")
endif()

# Gzipped copies, made at build time with -9n: no name or time stamp inside,
# so the same source gives the same bytes in every build.
find_program(BENCHMK_GZIP gzip REQUIRED)
set(BENCHMK_GZIPPED)
function(benchmk_gzip source output)
  get_filename_component(directory ${output} DIRECTORY)
  string(REGEX REPLACE "\\.gz$" "" plain ${output})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${BENCHMK_GZIP} -9nf ${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
  set(BENCHMK_GZIPPED ${BENCHMK_GZIPPED} ${output} PARENT_SCOPE)
endfunction()

foreach(package IN LISTS BENCHMK_PACKAGES)
  set(staged ${PROJECT_BINARY_DIR}/packaging/${package})
  benchmk_gzip(${PROJECT_SOURCE_DIR}/doc/${package}.1 ${staged}/${package}.1.gz)
  benchmk_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${staged}/changelog.gz)
  install(FILES ${staged}/${package}.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${package})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${staged}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${package})
endforeach()
# The comparison of interleaved runs shares the chart's package and its
# Python package (installed by companion/chart/).
if(TARGET benchmk-ns AND EXISTS ${PROJECT_SOURCE_DIR}/doc/benchmk-compare.1)
  benchmk_gzip(${PROJECT_SOURCE_DIR}/doc/benchmk-compare.1
               ${PROJECT_BINARY_DIR}/packaging/benchmk-chart/benchmk-compare.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/benchmk-chart/benchmk-compare.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT benchmk-chart)
endif()
add_custom_target(benchmk_documents ALL DEPENDS ${BENCHMK_GZIPPED})

# --- CPack: one .deb per component ---------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME benchmk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the benchmk authors")
set(CPACK_PACKAGE_CONTACT "benchmk authors <benchmk-authors@users.noreply.example>")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${BENCHMK_PACKAGES})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # <package>_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SOURCE benchmk)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_BENCHMK_PACKAGE_NAME benchmk)
set(CPACK_DEBIAN_BENCHMK_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_BENCHMK_DESCRIPTION
  "speed test for operations on fixed-format record fields
benchmk times thirteen small operations on record fields of fixed layout:
stores and additions on 16-, 32- and 64-bit binary fields and on a table of
ten halfwords, a packed-decimal addition, a scaled division of fixed-point
table elements, the replacement of spaces in a 4-character field, the count
of a 20,000-character field's characters (its length, so none is read), a
64-bit counting loop, a square root through 19-place fixed point and the
joining of five space-delimited pieces.

Each test runs its operation in a loop and then a reference loop of its
preparatory stores alone; the report, in German, shows the net time in
hundredths of a second and per iteration in microseconds. It takes no
options and reads no input, so that reports of different machines and
compilers can be compared byte for byte.")

set(CPACK_DEBIAN_BENCHMK-NS_PACKAGE_NAME benchmk-ns)
set(CPACK_DEBIAN_BENCHMK-NS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_BENCHMK-NS_DESCRIPTION
  "benchmk's speed tests timed in nanoseconds per iteration
benchmk-ns runs the thirteen tests of benchmk, through the same code, loop
and iteration counts, as Google Benchmark benchmarks: the operation loop,
the reference loop and the net time of each test, in nanoseconds per
iteration where benchmk's clock shows only hundredths of a second.

It takes Google Benchmark's options (filters, repetitions, JSON output); the
benchmk-chart package compares the JSON outputs of several runs, for
instance of two builds or two machines.")
# The libraries benchmk-ns links are its dependencies, from dpkg-shlibdeps.

set(CPACK_DEBIAN_BENCHMK-CHART_PACKAGE_NAME benchmk-chart)
set(CPACK_DEBIAN_BENCHMK-CHART_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_BENCHMK-CHART_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_BENCHMK-CHART_PACKAGE_DEPENDS "python3, python3-matplotlib")
set(CPACK_DEBIAN_BENCHMK-CHART_DESCRIPTION
  "benchmk-ns runs compared test by test, with intervals and verdicts
benchmk-chart reads the JSON outputs of runs of benchmk-ns, for instance of
two builds or two machines, and gives for each of benchmk's thirteen tests
every run's net time per iteration with its interval, and each later run's
change against the first (a ratio, or a difference in nanoseconds near
zero) with its interval and a verdict: a summary line and a Markdown table,
a chart (SVG, PNG or PDF), a self-contained HTML page, and the comparison as
JSON or CSV. benchmk-compare runs two or more benchmk-ns programs in turn on
one core, round by round, and compares them the same way.")

# The packages' Debian architecture, and the multiarch triplet that names
# that architecture's library directories, as dpkg-architecture gives them:
# of the build machine, or in a cross build of the GNU type the compiler
# builds for (-dumpmachine: i686-linux-gnu is i386, arm-linux-gnueabihf armhf,
# powerpc64-linux-gnu ppc64). Without dpkg-architecture (package dpkg-dev,
# which also brings dpkg-shlibdeps) the program builds and tests as ever, and
# making the packages fails with that advice (cmake/packaging_run.cmake):
# guessing an architecture would label the packages wrongly.
find_program(BENCHMK_DPKG_ARCHITECTURE dpkg-architecture)
if(BENCHMK_DPKG_ARCHITECTURE)
  set(benchmk_host_option)
  if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                    OUTPUT_VARIABLE CPACK_BENCHMK_GNU_TYPE OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(benchmk_host_option -t ${CPACK_BENCHMK_GNU_TYPE})
  endif()
  # -t warns on standard error that the build machine's C compiler is of
  # another type; the answer does not depend on it.
  execute_process(COMMAND ${BENCHMK_DPKG_ARCHITECTURE} ${benchmk_host_option} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${BENCHMK_DPKG_ARCHITECTURE} ${benchmk_host_option} -qDEB_HOST_MULTIARCH
                  OUTPUT_VARIABLE CPACK_BENCHMK_MULTIARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(WARNING "dpkg-architecture ${benchmk_host_option} names no Debian architecture: "
                    "the packages cannot be made")
  endif()
endif()
# Read by cpack: checks the architecture and, in a cross build, points
# dpkg-shlibdeps at the target architecture's libraries (the programs are
# in the top of the build tree, named as their packages).
set(CPACK_BENCHMK_CROSSCOMPILING ${CMAKE_CROSSCOMPILING})
set(CPACK_BENCHMK_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/packaging_run.cmake)

include(CPack)
cpack_add_component(benchmk DISPLAY_NAME "benchmk")
if(TARGET benchmk-ns)
  cpack_add_component(benchmk-ns DISPLAY_NAME "benchmk-ns")
  cpack_add_component(benchmk-chart DISPLAY_NAME "benchmk-chart")
endif()

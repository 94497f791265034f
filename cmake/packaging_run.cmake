# Read by cpack before it makes the packages (set up in cmake/packaging.cmake).
#
# The packages are labelled with the architecture that dpkg-architecture gave
# at configure time; without one there is nothing right to label them with.
#
# dpkg-shlibdeps looks up the libraries a binary needs among those of the
# architecture named in DEB_HOST_ARCH, in /usr/lib/<triplet>, where Debian's
# multiarch packages of that architecture (libc6:arm64 and so on) put them;
# their symbols files then give the same dependencies as for a native
# package. The cross toolchain's own copies in /usr/<triplet>/lib do not
# serve directly: they belong to packages such as libgcc-s1-arm64-cross,
# whose names would end up in the dependencies. Where the build machine's
# archive has no such libraries (riscv64 on Debian 12), the dependencies are
# computed from the cross toolchain's copies all the same, with the names
# those packages give (libc6:riscv64, libgcc-s1-riscv64-cross) turned into
# the target's own (libc6, libgcc-s1): the cross packages are built from the
# same sources, and their shlibs and symbols files name the same versions.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(FATAL_ERROR
      "No Debian architecture for the packages: dpkg-architecture (package dpkg-dev) "
      "was missing or gave none when the build was configured")
  endif()
  if(CPACK_BENCHMK_CROSSCOMPILING)
    set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    set(arch "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    set(cross_libraries "/usr/${CPACK_BENCHMK_GNU_TYPE}/lib")
    if(EXISTS "/usr/lib/${CPACK_BENCHMK_MULTIARCH}/libc.so.6")
      # dpkg-shlibdeps, run by cpack, finds them.
    elseif(EXISTS "${cross_libraries}/libc.so.6")
      set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
      set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
      file(MAKE_DIRECTORY "${work}/debian")
      file(TOUCH "${work}/debian/control")
      foreach(component IN LISTS CPACK_COMPONENTS_ALL)
        string(TOUPPER "${component}" upper)
        # A package of architecture all holds no machine code.
        if(CPACK_DEBIAN_${upper}_PACKAGE_ARCHITECTURE STREQUAL "all")
          continue()
        endif()
        # Each other package holds one program, of its own name.
        execute_process(
          COMMAND dpkg-shlibdeps "-l${cross_libraries}" -O "${CPACK_BENCHMK_BINARY_DIR}/${component}"
          WORKING_DIRECTORY "${work}"
          OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE
          ERROR_VARIABLE errors RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR NOT depends MATCHES "^shlibs:Depends=")
          message(FATAL_ERROR "dpkg-shlibdeps on ${component} (${arch}) failed:\n${errors}")
        endif()
        string(REGEX REPLACE "^shlibs:Depends=" "" depends "${depends}")
        string(REGEX REPLACE "(:${arch}|-${arch}-cross)( |,|$)" "\\2" depends "${depends}")
        set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "${depends}")
        message(STATUS "${component} (${arch}) depends on ${depends}")
      endforeach()
    else()
      message(FATAL_ERROR
        "dpkg-shlibdeps needs the ${arch} run-time libraries in /usr/lib/${CPACK_BENCHMK_MULTIARCH}: "
        "dpkg --add-architecture ${arch} && apt-get update && "
        "apt-get install libc6:${arch} libgcc-s1:${arch} libstdc++6:${arch} "
        "(of the versions installed for the build machine's architecture)")
    endif()
  endif()
endif()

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
# serve: they belong to packages such as libgcc-s1-arm64-cross, whose names
# would end up in the dependencies.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(FATAL_ERROR
      "No Debian architecture for the packages: dpkg-architecture (package dpkg-dev) "
      "was missing or gave none when the build was configured")
  endif()
  if(CPACK_BENCHMK_CROSSCOMPILING)
    set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    if(NOT EXISTS "/usr/lib/${CPACK_BENCHMK_MULTIARCH}/libc.so.6")
      set(arch "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
      message(FATAL_ERROR
        "dpkg-shlibdeps needs the ${arch} run-time libraries in /usr/lib/${CPACK_BENCHMK_MULTIARCH}: "
        "dpkg --add-architecture ${arch} && apt-get update && "
        "apt-get install libc6:${arch} libgcc-s1:${arch} libstdc++6:${arch} "
        "(of the versions installed for the build machine's architecture)")
    endif()
  endif()
endif()

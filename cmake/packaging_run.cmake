# Read by cpack before it makes the packages of a cross build (set up in
# cmake/packaging.cmake).
#
# dpkg-shlibdeps looks up the libraries a binary needs among those of the
# architecture named in DEB_HOST_ARCH, in /usr/lib/<triplet>, where Debian's
# multiarch packages of that architecture (libc6:arm64 and so on) put them;
# their symbols files then give the same dependencies as for a native
# package. The cross toolchain's own copies in /usr/<triplet>/lib do not
# serve: they belong to packages such as libgcc-s1-arm64-cross, whose names
# would end up in the dependencies.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_BENCHMK_CROSS_TRIPLET)
  set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
  if(NOT EXISTS "/usr/lib/${CPACK_BENCHMK_CROSS_TRIPLET}/libc.so.6")
    set(arch "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    message(FATAL_ERROR
      "dpkg-shlibdeps needs the ${arch} run-time libraries in /usr/lib/${CPACK_BENCHMK_CROSS_TRIPLET}: "
      "dpkg --add-architecture ${arch} && apt-get update && "
      "apt-get install libc6:${arch} libgcc-s1:${arch} libstdc++6:${arch} "
      "(of the versions installed for the build machine's architecture)")
  endif()
endif()

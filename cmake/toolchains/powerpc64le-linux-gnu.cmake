# Cross-building for 64-bit POWER Linux (little-endian, ELFv2) with Debian's
# cross compiler (package g++-powerpc64le-linux-gnu). The programs the tests
# start run under qemu-user (package qemu-user), with the target's libraries
# from the cross compiler's tree:
#
#   cmake -S . -B build-powerpc64le-linux-gnu -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/powerpc64le-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(BENCHMK_TARGET powerpc64le-linux-gnu)
set(BENCHMK_QEMU_NAME qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

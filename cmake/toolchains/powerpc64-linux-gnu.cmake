# Cross-building for 64-bit POWER Linux (big-endian, ELFv1) with Debian's
# cross compiler (package g++-powerpc64-linux-gnu). The programs the tests
# start run under qemu-user (package qemu-user), with the target's libraries
# from the cross compiler's tree:
#
#   cmake -S . -B build-powerpc64-linux-gnu -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/powerpc64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(BENCHMK_TARGET powerpc64-linux-gnu)
set(BENCHMK_QEMU_NAME qemu-ppc64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

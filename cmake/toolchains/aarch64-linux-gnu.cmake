# Cross-building for 64-bit Arm Linux (little-endian) with Debian's cross
# compiler (package g++-aarch64-linux-gnu). The programs the tests start run
# under qemu-user (package qemu-user), with the target's libraries from the
# cross compiler's tree:
#
#   cmake -S . -B build-aarch64-linux-gnu -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BENCHMK_TARGET aarch64-linux-gnu)
set(BENCHMK_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

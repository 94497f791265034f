# Cross-building for IBM Z Linux (64-bit, big-endian) with Debian's cross
# compiler (package g++-s390x-linux-gnu). The programs the tests start run
# under qemu-user (package qemu-user), with the target's libraries from the
# cross compiler's tree:
#
#   cmake -S . -B build-s390x-linux-gnu -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(BENCHMK_TARGET s390x-linux-gnu)
set(BENCHMK_QEMU_NAME qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

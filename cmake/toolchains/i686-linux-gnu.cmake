# Cross-building for 32-bit x86 Linux (i686) with Debian's cross compiler
# (package g++-i686-linux-gnu). The programs the tests start run under
# qemu-user (package qemu-user), with the target's libraries from the cross
# compiler's tree:
#
#   cmake -S . -B build-i686-linux-gnu -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BENCHMK_TARGET i686-linux-gnu)
set(BENCHMK_QEMU_NAME qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

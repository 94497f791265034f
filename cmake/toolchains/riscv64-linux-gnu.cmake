# Cross-building for 64-bit RISC-V Linux (RV64GC, little-endian) with Debian's
# cross compiler (package g++-riscv64-linux-gnu). The programs the tests start
# run under qemu-user (package qemu-user), with the target's libraries from
# the cross compiler's tree:
#
#   cmake -S . -B build-riscv64-linux-gnu -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(BENCHMK_TARGET riscv64-linux-gnu)
set(BENCHMK_QEMU_NAME qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

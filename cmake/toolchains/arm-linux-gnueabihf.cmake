# Cross-building for 32-bit Arm Linux (ARMv7, hard-float, Thumb-2) with
# Debian's cross compiler (package g++-arm-linux-gnueabihf). The programs the
# tests start run under qemu-user (package qemu-user), with the target's
# libraries from the cross compiler's tree:
#
#   cmake -S . -B build-arm-linux-gnueabihf -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(BENCHMK_TARGET arm-linux-gnueabihf)
set(BENCHMK_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

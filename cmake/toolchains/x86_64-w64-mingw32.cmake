# Cross-building for 64-bit Windows with Debian's MinGW-w64 compiler (package
# g++-mingw-w64-x86-64, its posix-thread variant), linked statically so that
# benchmk.exe needs no DLL beside the system's own. The programs the tests
# start run under wine64 (package wine64), in a wine prefix of the build tree:
#
#   cmake -S . -B build-x86_64-w64-mingw32 -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BENCHMK_TARGET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${BENCHMK_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BENCHMK_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${BENCHMK_TARGET}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Libraries, headers and packages from the target's tree only; programs
# (Python, wine, the host's objdump) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BENCHMK_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine64 with a prefix of its own in the build tree, and a home folder there
# too: wine puts desktop menus and file types under HOME and the XDG folders
# when it sets a prefix up, and nothing may be written to the user's. No
# debug channels, no menu builder, and no offer to install the .NET and HTML
# engines, which a console program does not use.
find_program(BENCHMK_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
set(_benchmk_wine_home ${CMAKE_BINARY_DIR}/wine-home)
file(MAKE_DIRECTORY ${_benchmk_wine_home})
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix HOME=${_benchmk_wine_home}
    XDG_CONFIG_HOME=${_benchmk_wine_home}/.config XDG_DATA_HOME=${_benchmk_wine_home}/.local/share
    XDG_CACHE_HOME=${_benchmk_wine_home}/.cache WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d ${BENCHMK_WINE})

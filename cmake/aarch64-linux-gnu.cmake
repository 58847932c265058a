# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler:
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# The suite and the tools run under qemu-aarch64 (qemu-user), with the
# target's C library from /usr/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(FELTWICK_ARM64_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${FELTWICK_ARM64_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${FELTWICK_ARM64_TRIPLE}-g++)
# Debian's multiarch layout: the target's libraries under
# /usr/lib/aarch64-linux-gnu (libsdl2-dev:arm64 and the like), its C
# library under /usr/aarch64-linux-gnu.
set(CMAKE_FIND_ROOT_PATH /usr/${FELTWICK_ARM64_TRIPLE} /usr)
set(CMAKE_LIBRARY_ARCHITECTURE ${FELTWICK_ARM64_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees the target's .pc files only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${FELTWICK_ARM64_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(FELTWICK_QEMU_AARCH64 qemu-aarch64)
if(FELTWICK_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FELTWICK_QEMU_AARCH64} -L /usr/${FELTWICK_ARM64_TRIPLE})
endif()

# Cross-compiles the portable core and its tests for 64-bit Windows with Debian's mingw-w64 (the
# posix thread model, so std::thread and std::mutex work), and runs what it builds under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers from the mingw sysroot only: the build machine's glibc headers would clash.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's loader for 64-bit programs; /usr/bin/wine also wants the 32-bit half installed.
find_program(LOCKWELL_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(LOCKWELL_WINE64 NAMES wine64 wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LOCKWELL_WINE64})

# One .exe that runs as it is: no libstdc++, libgcc or winpthread DLLs to copy beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

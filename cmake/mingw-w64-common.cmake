# Cross-compiling for Windows with Debian's MinGW-w64 (the POSIX threads flavour); the
# toolchain file of each bitness names its compilers' prefix first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${ORVA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVA_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 in its POSIX-threads variant (the one
# that has std::thread). LLVM's archiver stands in for GNU's, which is very slow on the large
# objects of the JUCE modules. (Debian's MinGW GCC is built with its GNU linker fixed, so
# -fuse-ld=lld cannot pick LLVM's; on release objects the GNU linker is quick enough.) Every
# executable and DLL links the C++ runtime, libgcc and winpthread statically, so that it imports
# nothing but Windows' own DLLs; release DLLs ship stripped.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ONDRIL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ONDRIL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ONDRIL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ONDRIL_MINGW_TRIPLET}-windres)

find_program(ONDRIL_LLVM_AR NAMES llvm-ar REQUIRED)
find_program(ONDRIL_LLVM_RANLIB NAMES llvm-ranlib REQUIRED)
set(CMAKE_AR "${ONDRIL_LLVM_AR}" CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB "${ONDRIL_LLVM_RANLIB}" CACHE FILEPATH "Archive indexer")

foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
endforeach()
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")

# Libraries, headers and packages come from the MinGW tree, and from any other Windows prefix given
# in CMAKE_FIND_ROOT_PATH, only; programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ONDRIL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build machine's own packages that the build uses as tools (JUCE, whose juceaide runs here)
# sit in Debian's multiarch folder, searched only when asked for with NO_CMAKE_FIND_ROOT_PATH.
list(APPEND CMAKE_PREFIX_PATH /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# pkg-config sees the MinGW tree's modules (zlib), and those under CMAKE_PREFIX_PATH, never the
# build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${ONDRIL_MINGW_TRIPLET}/lib/pkgconfig)

# The tests run under Wine, in a Wine prefix of the build tree's own, created on first use:
# quietly, and without the prompts to install Wine's .NET and HTML engines. No display is needed
# until a test opens a window; the test that does brings its own X server (xvfb-run).
find_program(ONDRIL_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(ONDRIL_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
        ${ONDRIL_WINE64})
endif()

# Windows build with mingw-w64: everything static, so the .scr, the audio DLL and the test
# programs need nothing beside the system's own DLLs.
add_compile_options(-Wall -Wextra)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)
add_link_options(-static -static-libgcc -static-libstdc++)

# Dependencies built by scripts/build-mingw-deps.sh.
set(VASTREL_MINGW_DEPS "${CMAKE_SOURCE_DIR}/build/deps/mingw" CACHE PATH "mingw builds of libjpeg and libpng")
add_library(jpeg_static STATIC IMPORTED)
set_target_properties(jpeg_static PROPERTIES IMPORTED_LOCATION "${VASTREL_MINGW_DEPS}/lib/libjpeg.a"
  INTERFACE_INCLUDE_DIRECTORIES "${VASTREL_MINGW_DEPS}/include")
add_library(zlib_static STATIC IMPORTED)
set_target_properties(zlib_static PROPERTIES IMPORTED_LOCATION "/usr/x86_64-w64-mingw32/lib/libz.a")
add_library(png_static STATIC IMPORTED)
set_target_properties(png_static PROPERTIES IMPORTED_LOCATION "${VASTREL_MINGW_DEPS}/lib/libpng.a"
  INTERFACE_INCLUDE_DIRECTORIES "${VASTREL_MINGW_DEPS}/include"
  INTERFACE_LINK_LIBRARIES zlib_static)

# mingw-w64 ships no import library for d3d8.dll: make one from our own .def.
set(D3D8_IMPORT_LIB ${CMAKE_BINARY_DIR}/libd3d8.a)
add_custom_command(OUTPUT ${D3D8_IMPORT_LIB}
  COMMAND ${CMAKE_DLLTOOL} -d ${CMAKE_SOURCE_DIR}/cmake/d3d8.def -l ${D3D8_IMPORT_LIB}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/d3d8.def)
add_custom_target(d3d8_import_lib DEPENDS ${D3D8_IMPORT_LIB})
add_library(d3d8 STATIC IMPORTED GLOBAL)
set_target_properties(d3d8 PROPERTIES IMPORTED_LOCATION ${D3D8_IMPORT_LIB})
add_dependencies(d3d8 d3d8_import_lib)

# GoogleTest for the Windows-side tests, built from the source Debian's googletest ships.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Windows-side tests run under Wine on a virtual display (tests/wine/run-under-wine.sh), and
# every test that starts Wine runs through the launcher that keeps its address layout fixed and
# names the Windows parent that tells each program's exit code (tests/wine/run-windows.py).
set(VASTREL_EXIT_CODE_WAITER ${CMAKE_BINARY_DIR}/tests/wine/exit-code-waiter.exe)
set(VASTREL_WINE_LAUNCHER env EXIT_CODE_WAITER=${VASTREL_EXIT_CODE_WAITER} ${CMAKE_SOURCE_DIR}/tests/wine/fixed-layout.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VASTREL_WINE_LAUNCHER} ${CMAKE_SOURCE_DIR}/tests/wine/run-under-wine.sh)

# Native build-time tools (packer, media generators) come from the native build.
set(VASTREL_HOST_TOOLS "${CMAKE_SOURCE_DIR}/build/native/bin" CACHE PATH "native build's tools folder")

# The screensaver itself; the subsystems add their libraries and the resources their .rc files.
add_executable(vastrel_scr WIN32 ${CMAKE_SOURCE_DIR}/frame/WinMain.cpp)
target_include_directories(vastrel_scr PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(vastrel_scr PROPERTIES OUTPUT_NAME "Vastrel3D" SUFFIX ".scr")

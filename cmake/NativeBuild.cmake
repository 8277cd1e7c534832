# Native Linux build: sanitizers on every target, GoogleTest from Debian.
option(VASTREL_SANITIZE "Build native code with AddressSanitizer and UBSan" ON)
option(VASTREL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(VASTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_options(-Wall -Wextra)
find_package(GTest REQUIRED)
include(GoogleTest)
# Tools and test programs land in one folder; the Windows build runs the tools from there.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Native Linux build: sanitizers on every target, GoogleTest from Debian.
option(VASTREL_SANITIZE "Build native code with AddressSanitizer and UBSan" ON)
option(VASTREL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(VASTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_options(-Wall -Wextra)
if(VASTREL_FUZZ)
  # Coverage everywhere, so each fuzzer explores the library it feeds.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
# A libFuzzer target: vastrel_add_fuzzer(NAME SOURCE LIBRARIES...).
function(vastrel_add_fuzzer name source)
  add_executable(${name} ${source})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
find_package(GTest REQUIRED)
include(GoogleTest)
# Tools and test programs land in one folder; the Windows build runs the tools from there.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

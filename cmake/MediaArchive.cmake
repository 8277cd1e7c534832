# vastrel_pack_archive: packs files made at build time into a RAR 2.0 archive of stored
# members (the executable's "MediaData" resources) with our packer, archive-pack.
#
#   vastrel_pack_archive(OUTPUT <file.rar> BASE_DIR <dir> FILES <relative names...>
#                        [DEPENDS <targets/files...>] [TARGET <name>] [END_BLOCK])
#
# FILES are relative to BASE_DIR with '/' between folders; they become the member names with
# '\', each folder getting a folder entry. DEPENDS names the targets or files that make them.
# TARGET (default: pack_<output name without extension>) is an ALL target that builds the
# archive; a user of the archive depends on it. END_BLOCK closes the archive with an end block.
# In the Windows build the packer comes from VASTREL_HOST_TOOLS (the native build's bin folder,
# built first); in the native build from its own archive-pack target. Example:
#
#   vastrel_pack_archive(OUTPUT ${VASTREL_GENERATED_DIR}/clock.rar
#                        BASE_DIR ${CMAKE_CURRENT_BINARY_DIR}/clock
#                        FILES Digits/digit_0.jpg Digits/digit_1.jpg
#                        DEPENDS make_clock_glyphs)
#   set_property(GLOBAL APPEND PROPERTY VASTREL_GENERATED_RESOURCES ${VASTREL_GENERATED_DIR}/clock.rar)
function(vastrel_pack_archive)
  cmake_parse_arguments(PACK "END_BLOCK" "OUTPUT;BASE_DIR;TARGET" "FILES;DEPENDS" ${ARGN})
  if(NOT PACK_OUTPUT OR NOT PACK_BASE_DIR OR NOT PACK_FILES)
    message(FATAL_ERROR "vastrel_pack_archive needs OUTPUT, BASE_DIR and FILES")
  endif()
  if(NOT PACK_TARGET)
    get_filename_component(stem ${PACK_OUTPUT} NAME_WE)
    set(PACK_TARGET pack_${stem})
  endif()
  vastrel_host_tool(archive-pack packer packer_dependency)
  set(options)
  if(PACK_END_BLOCK)
    set(options --end-block)
  endif()
  list(TRANSFORM PACK_FILES PREPEND ${PACK_BASE_DIR}/ OUTPUT_VARIABLE inputs)
  add_custom_command(OUTPUT ${PACK_OUTPUT}
    COMMAND ${packer} ${options} ${PACK_OUTPUT} ${PACK_BASE_DIR} ${PACK_FILES}
    DEPENDS ${inputs} ${PACK_DEPENDS} ${packer_dependency}
    COMMENT "Packing ${PACK_OUTPUT}"
    VERBATIM)
  add_custom_target(${PACK_TARGET} ALL DEPENDS ${PACK_OUTPUT})
endfunction()

# vastrel_archive_resource(<file.rc> <file.rar>): writes a resource script that carries the
# archive as the program's "MediaData" resource. The script is rewritten only when its text
# changes, so configuring again does not make the programs that compile it build anew.
function(vastrel_archive_resource rc archive)
  file(CONFIGURE OUTPUT ${rc}
    CONTENT "#include \"resources/ResourceIds.h\"\nIDR_MEDIA_ARCHIVE MediaData \"${archive}\"\n" @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${archive})
endfunction()

# Build-time tools are native programs. The native build builds and runs its own; the Windows
# build runs the native build's from VASTREL_HOST_TOOLS.
# vastrel_host_tool(NAME COMMAND_VAR DEPENDS_VAR): the command to run NAME and what a custom
# command that runs it must depend on.
function(vastrel_host_tool name command_var depends_var)
  if(WIN32)
    set(${command_var} ${VASTREL_HOST_TOOLS}/${name} PARENT_SCOPE)
    set(${depends_var} ${VASTREL_HOST_TOOLS}/${name} PARENT_SCOPE)
  else()
    set(${command_var} $<TARGET_FILE:${name}> PARENT_SCOPE)
    set(${depends_var} ${name} PARENT_SCOPE)
  endif()
endfunction()

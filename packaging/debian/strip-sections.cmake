# Run by CPack on the staged package tree, after its own strip: removes the
# compiler's notes that a stripped Debian binary does not carry, as dh_strip
# does.
set(binary "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/cylflow")
if(NOT EXISTS "${binary}")
  message(FATAL_ERROR "strip-sections: ${binary} is not in the staged package")
endif()
execute_process(COMMAND "${CPACK_CYLFLOW_STRIP}" --remove-section=.comment --remove-section=.note "${binary}"
                COMMAND_ERROR_IS_FATAL ANY)

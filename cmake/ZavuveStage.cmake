# zavuve_stage(TARGET SOURCE_DIR DESTINATION_DIR): a target, built by default, that copies
# the files of SOURCE_DIR into DESTINATION_DIR of the staged program folder, never over a
# file of the same name (a user's edits survive a rebuild).
function(zavuve_stage target source destination)
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -DSRC=${source} -DDST=${destination} -P ${CMAKE_SOURCE_DIR}/cmake/CopyMissing.cmake
    COMMENT "Staging ${destination}")
endfunction()

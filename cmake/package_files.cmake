# Run by cpack on the staged files, before it makes the package. Refuses a
# build that would put wrong files into the .deb, then strips the programs
# as dh_strip does (no symbols, no .comment or .note sections).
if(NOT CPACK_ZORBEL_INSTALL_PREFIX STREQUAL "/usr" OR CPACK_ZORBEL_STATIC OR CPACK_ZORBEL_SANITIZE)
  message(FATAL_ERROR
    "The package is made from a build configured with -DCMAKE_INSTALL_PREFIX=/usr "
    "-DZORBEL_STATIC=OFF and without ZORBEL_SANITIZE, as tools/package does it "
    "(this one: prefix ${CPACK_ZORBEL_INSTALL_PREFIX}, ZORBEL_STATIC ${CPACK_ZORBEL_STATIC}, "
    "ZORBEL_SANITIZE ${CPACK_ZORBEL_SANITIZE}).")
endif()
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_ZORBEL_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Run by cpack on the staged files, before it makes the package. Refuses a
# build that would put wrong files into the .deb, adds the system's colour
# file, then strips the programs as dh_strip does (no symbols, no .comment
# or .note sections).
if(NOT CPACK_ZORBEL_INSTALL_PREFIX STREQUAL "/usr" OR CPACK_ZORBEL_STATIC OR CPACK_ZORBEL_SANITIZE
   OR NOT CPACK_ZORBEL_DEB_BUILDFLAGS)
  message(FATAL_ERROR
    "The package is made from a build configured with -DCMAKE_INSTALL_PREFIX=/usr "
    "-DZORBEL_STATIC=OFF -DZORBEL_DEB_BUILDFLAGS=ON and without ZORBEL_SANITIZE, as tools/package does it "
    "(this one: prefix ${CPACK_ZORBEL_INSTALL_PREFIX}, ZORBEL_STATIC ${CPACK_ZORBEL_STATIC}, "
    "ZORBEL_DEB_BUILDFLAGS ${CPACK_ZORBEL_DEB_BUILDFLAGS}, ZORBEL_SANITIZE ${CPACK_ZORBEL_SANITIZE}).")
endif()
# The system's colour file, in the one place zorbel looks for it by default
# (outside the install prefix, so only the package has it).
file(COPY ${CPACK_ZORBEL_SYSTEM_VID} DESTINATION ${CPACK_TEMPORARY_DIRECTORY}/etc/xdg/zorbel
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_ZORBEL_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

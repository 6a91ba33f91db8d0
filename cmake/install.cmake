# What "cmake --install" puts where: the programs in bin/, the man pages
# (man/CMakeLists.txt) in man1/ and man5/, the examples and HUEPATCH's help
# file in share/zorbel/; cmake/package.cmake adds the copyright and the
# changelog in share/doc/zorbel/.
set(zorbel_data_dir ${CMAKE_INSTALL_DATADIR}/zorbel)

# Both programs: zorbel, and huepatch, the colour file editor.
install(TARGETS zorbel huepatch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES examples/example.mnu examples/ZORBEL.VID DESTINATION ${zorbel_data_dir}/examples)
install(PROGRAMS examples/run-menu.sh examples/login-menu.sh DESTINATION ${zorbel_data_dir}/examples)

# huepatch reads HUEPATCH.HLP from the current directory, else this copy:
# found beside the program (its folder's ../share/zorbel), else in the
# folder fixed at build time (CMakeLists.txt, ZORBEL_DATA_DIR).
install(FILES examples/HUEPATCH.HLP DESTINATION ${zorbel_data_dir})


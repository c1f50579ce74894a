# Installing Platen (cmake --install build --prefix PREFIX) and its Debian package (cpack -G DEB
# in the build folder): the programs, the man pages, the user guides, the samples and bash
# completions.
include(GNUInstallDirs)

set(PLATEN_PROGRAMS korvan dobbrin vedrel tarnwick wendimar platen-preview)
foreach(program ${PLATEN_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Man pages are installed compressed, as man-db reads them and Debian's packages ship them;
# gzip -n leaves the name and time out of the header, so that the same page gives the same bytes.
find_program(PLATEN_GZIP gzip REQUIRED)
foreach(section 1 5)
  file(GLOB pages ${CMAKE_SOURCE_DIR}/docs/man/*.${section})
  set(compressed)
  foreach(page ${pages})
    get_filename_component(name ${page} NAME)
    set(out ${CMAKE_BINARY_DIR}/man/${name}.gz)
    add_custom_command(OUTPUT ${out}
                       COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${PLATEN_GZIP} ${page} ${out}
                       DEPENDS ${page} VERBATIM)
    list(APPEND compressed ${out})
  endforeach()
  add_custom_target(platen_man${section} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

file(GLOB PLATEN_GUIDES ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${PLATEN_GUIDES} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/platen)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/platen/samples)

# bash-completion loads a command's completion from a file of the command's name.
foreach(program ${PLATEN_PROGRAMS})
  install(FILES ${CMAKE_SOURCE_DIR}/completions/platen.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

set(CPACK_PACKAGE_NAME platen)
set(CPACK_PACKAGE_VENDOR "Platen")
set(CPACK_PACKAGE_CONTACT "Platen maintainers <platen@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Character-printer tools: set-up codes, markers, page layout, two-sided splitting, page counts")
set(CPACK_PACKAGE_INSTALL_DIRECTORY platen)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# libcups2 is loaded only when a cups: target is used, so it is not a dependency.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, cups-client")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
# The libraries the programs link, found by dpkg-shlibdeps where it is installed (dpkg-dev).
find_program(PLATEN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PLATEN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libcairo2, libfontconfig1")
endif()
include(CPack)

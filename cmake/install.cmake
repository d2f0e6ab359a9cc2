# Installation and the Debian package.
#
# `cmake --install <build>` puts the two programs, the two folder runners and every file the
# programs read beside themselves (the column figures, the summary sheet's sample texts, the sub
# program's figure templates) into one folder, TML_INSTALL_FOLDER (below the prefix unless
# absolute), with the marker file that keeps an installed program from writing there. The
# commands tml, tmlsub, batch_calculate and sub_calculate go into <prefix>/bin as symbolic links
# to that folder; the programs find their files through /proc/self/exe, which names the folder.
# The desktop entries, the file types of the data files and the icons go below <prefix>/share.
# tools/make_deb.sh builds the package with the folder /opt/tml and the prefix /usr.

if(NOT TML_HAVE_GUI)
  return()  # the window programs are not built
endif()

set(TML_INSTALL_FOLDER "lib/tml" CACHE STRING
    "Folder of the installed programs and their files, below the prefix unless absolute")

set(TML_INSTALLED_PROGRAMS tml tmlsub batch_calculate sub_calculate)
install(TARGETS ${TML_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${TML_INSTALL_FOLDER})
install(FILES
  ${CMAKE_BINARY_DIR}/hashiraA.WMF ${CMAKE_BINARY_DIR}/hashiraB.WMF ${TML_SUB_FIGURES}
  ${CMAKE_SOURCE_DIR}/packaging/installed.tdf
  DESTINATION ${TML_INSTALL_FOLDER})
install(DIRECTORY ${CMAKE_BINARY_DIR}/text DESTINATION ${TML_INSTALL_FOLDER})

# Run at install time, when the prefix is known (`cmake --install --prefix` may name another
# one than the configured): the links in bin, and the desktop entries, which start the programs
# through those links.
install(CODE "
  set(tml_folder \"${TML_INSTALL_FOLDER}\")
  if(NOT IS_ABSOLUTE \"\${tml_folder}\")
    set(tml_folder \"\${CMAKE_INSTALL_PREFIX}/\${tml_folder}\")
  endif()
  set(tml_bin \"\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${tml_bin}\")
  # Relative links, so that they lead to the folder in a staged install (DESTDIR) as well.
  file(RELATIVE_PATH tml_target \"\${tml_bin}\" \"\${tml_folder}\")
  foreach(tml_program ${TML_INSTALLED_PROGRAMS})
    set(tml_link \"\$ENV{DESTDIR}\${tml_bin}/\${tml_program}\")
    message(STATUS \"Installing: \${tml_link} -> \${tml_target}/\${tml_program}\")
    file(REMOVE \"\${tml_link}\")
    file(CREATE_LINK \"\${tml_target}/\${tml_program}\" \"\${tml_link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${tml_bin}/\${tml_program}\")
  endforeach()
  # A path with characters a desktop entry would need to quote starts the program by its
  # name on the PATH instead.
  foreach(tml_program tml tmlsub)
    string(TOUPPER \${tml_program} tml_upper)
    if(\"\${tml_bin}\" MATCHES \"^[A-Za-z0-9/._+-]+$\")
      set(TML_EXEC_\${tml_upper} \"\${tml_bin}/\${tml_program}\")
    else()
      set(TML_EXEC_\${tml_upper} \${tml_program})
    endif()
    configure_file(\"${CMAKE_SOURCE_DIR}/packaging/\${tml_program}.desktop.in\"
                   \"${CMAKE_BINARY_DIR}/packaging/\${tml_program}.desktop\" @ONLY)
  endforeach()
  file(INSTALL
    \"${CMAKE_BINARY_DIR}/packaging/tml.desktop\" \"${CMAKE_BINARY_DIR}/packaging/tmlsub.desktop\"
    DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tml-mime.xml
  DESTINATION share/mime/packages RENAME tml.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tml.svg ${CMAKE_SOURCE_DIR}/packaging/tmlsub.svg
  DESTINATION share/icons/hicolor/scalable/apps)

# Installed straight onto this machine (no DESTDIR, which a package build sets): the desktop
# learns the new file types and entries at once. A package leaves this to the system's
# triggers. No icon cache is made: without one the icons are found by their files, while a
# cache left behind would hide the icons other programs install there later.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    foreach(tml_update
        \"update-mime-database;\${CMAKE_INSTALL_PREFIX}/share/mime\"
        \"update-desktop-database;\${CMAKE_INSTALL_PREFIX}/share/applications\")
      list(GET tml_update 0 tml_tool)
      find_program(tml_found \${tml_tool})
      if(tml_found)
        execute_process(COMMAND \${tml_update})
      endif()
      unset(tml_found CACHE)
    endforeach()
  endif()
")

# The package: `cpack -G DEB` in a build configured by tools/make_deb.sh.
set(CPACK_PACKAGE_NAME tml)
file(STRINGS ${CMAKE_SOURCE_DIR}/datafile/write_file.h TML_PROGRAM_LINE
     REGEX "kProgramLine = \"ProgVer [^\"]+\"")
string(REGEX REPLACE ".*ProgVer ([0-9.]+) *([^\"]*)\".*" "\\1\\2" TML_PACKAGE_VERSION
       "${TML_PROGRAM_LINE}")
set(CPACK_PACKAGE_VERSION ${TML_PACKAGE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "structural calculation of Japanese timber houses")
set(CPACK_PACKAGE_DESCRIPTION
    "tml checks a timber house of one to four storeys by the allowable-stress route and writes its calculation report; tmlsub designs its secondary members and its ground side.")
set(TML_PACKAGE_MAINTAINER "tml developers" CACHE STRING "The package's Maintainer field")
set(CPACK_PACKAGE_CONTACT ${TML_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The libraries the programs link come from dpkg-shlibdeps; what they load or use without
# linking is named here: Qt's platform plugins (the window on X11 or Wayland) and the fonts of
# the report.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont")
# The install folder may be absolute (/opt/tml): the package is staged through DESTDIR, so that
# nothing is written outside its staging folder while it is built.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)

# The install as a user meets it (tools/tests/install_test.sh): into a read-only staging
# folder, run through the links, with nothing written there.
if(BUILD_TESTING)
  add_test(NAME install_test
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/tests/install_test.sh ${CMAKE_COMMAND}
            ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp/install_test)
  set_tests_properties(install_test PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "TMPDIR=${CMAKE_BINARY_DIR}/test-tmp/install_test;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp")
endif()

# Installation.
#
# `cmake --install <build>` puts the two programs, the two folder runners and the marker file
# that keeps an installed program from writing beside itself into one folder,
# TML_INSTALL_FOLDER below the prefix (lib/tarmelin, after the package's name: Debian's `tml`
# is another program). The files the programs read beside themselves (the column figures, the
# summary sheet's sample texts, the sub program's figure templates) are data and go into
# TML_DATA_FOLDER (share/tarmelin), with a symbolic link to each in the program folder: the
# programs find their files through /proc/self/exe, which names the program folder. The
# programs keep their own names there (tml, tmlsub, batch_calculate, sub_calculate); the commands
# in <prefix>/bin, a folder on the PATH whatever the prefix, are symbolic links to them under the
# package's names, tarmelin, tarmelin-sub, tarmelin-batch and tarmelin-subbatch: Debian has
# another program named tml, which a tml in /usr/local/bin would hide from every user. The
# desktop entries, the file types of the data files, the AppStream descriptions, the icons and
# the manual pages (named after the commands) go below <prefix>/share.
# The Debian package (debian/, built by tools/make_deb.sh) installs through these rules.

if(NOT TML_HAVE_GUI)
  return()  # the window programs are not built
endif()

set(TML_PACKAGE_NAME tarmelin)
# Fixed, not settings: the install test and the package check this layout, and a value kept in
# an older build folder's cache would install another one.
set(TML_INSTALL_FOLDER "lib/${TML_PACKAGE_NAME}")
set(TML_DATA_FOLDER "share/${TML_PACKAGE_NAME}")

set(TML_INSTALLED_PROGRAMS tml tmlsub batch_calculate sub_calculate)
# The command of each program in bin, in the same order; its manual page has its name.
set(TML_INSTALLED_COMMANDS tarmelin tarmelin-sub tarmelin-batch tarmelin-subbatch)
install(TARGETS ${TML_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${TML_INSTALL_FOLDER})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/installed.tdf DESTINATION ${TML_INSTALL_FOLDER})
set(TML_DATA_FILES ${CMAKE_BINARY_DIR}/hashiraA.WMF ${CMAKE_BINARY_DIR}/hashiraB.WMF
                   ${TML_SUB_FIGURES})
install(FILES ${TML_DATA_FILES} DESTINATION ${TML_DATA_FOLDER})
install(DIRECTORY ${CMAKE_BINARY_DIR}/text DESTINATION ${TML_DATA_FOLDER})
set(TML_DATA_NAMES text)
foreach(tml_file IN LISTS TML_DATA_FILES)
  get_filename_component(tml_name ${tml_file} NAME)
  list(APPEND TML_DATA_NAMES ${tml_name})
endforeach()

# Run at install time, when the prefix is known (`cmake --install --prefix` may name another
# one than the configured): the links, and the desktop entries, which start the programs
# through the links in bin. The links are relative, so that they lead to their files in a
# staged install (DESTDIR) as well, as Debian's policy wants for links within /usr.
install(CODE "
  set(tml_folder \"\${CMAKE_INSTALL_PREFIX}/${TML_INSTALL_FOLDER}\")
  set(tml_data \"\${CMAKE_INSTALL_PREFIX}/${TML_DATA_FOLDER}\")
  set(tml_bin \"\${CMAKE_INSTALL_PREFIX}/bin\")
  function(tml_link folder target name)
    file(RELATIVE_PATH tml_target \"\${folder}\" \"\${target}\")
    set(tml_link \"\$ENV{DESTDIR}\${folder}/\${name}\")
    message(STATUS \"Installing: \${tml_link} -> \${tml_target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${folder}\")
    file(REMOVE \"\${tml_link}\")
    file(CREATE_LINK \"\${tml_target}\" \"\${tml_link}\" SYMBOLIC)
    set(CMAKE_INSTALL_MANIFEST_FILES \${CMAKE_INSTALL_MANIFEST_FILES} \"\${folder}/\${name}\"
        PARENT_SCOPE)
  endfunction()
  set(tml_commands ${TML_INSTALLED_COMMANDS})
  foreach(tml_program ${TML_INSTALLED_PROGRAMS})
    list(POP_FRONT tml_commands tml_command)
    tml_link(\"\${tml_bin}\" \"\${tml_folder}/\${tml_program}\" \${tml_command})
  endforeach()
  foreach(tml_name ${TML_DATA_NAMES})
    tml_link(\"\${tml_folder}\" \"\${tml_data}/\${tml_name}\" \${tml_name})
  endforeach()
  # The file naming the working folder is a setting of the machine's, kept in the system's
  # settings folder (/etc/tarmelin for the prefix /usr, else <prefix>/etc/tarmelin) where its
  # administrator writes it: the program reads it through this link beside it, as it reads the
  # file beside a program that is not installed. Until that file is there the link leads
  # nowhere and the program takes the documents folder's TARMELIN. The link is absolute (it
  # leads out of the prefix), made in the staged install as it is.
  if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"/usr\")
    set(tml_settings /etc/${TML_PACKAGE_NAME})
  else()
    set(tml_settings \"\${CMAKE_INSTALL_PREFIX}/etc/${TML_PACKAGE_NAME}\")
  endif()
  set(tml_pointer \"\$ENV{DESTDIR}\${tml_folder}/$wp$.tdf\")
  message(STATUS \"Installing: \${tml_pointer} -> \${tml_settings}/$wp$.tdf\")
  file(REMOVE \"\${tml_pointer}\")
  file(CREATE_LINK \"\${tml_settings}/$wp$.tdf\" \"\${tml_pointer}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${tml_folder}/$wp$.tdf\")
  # A path with characters a desktop entry would need to quote starts the program by its
  # name on the PATH instead.
  foreach(tml_pair tml:tarmelin tmlsub:tarmelin-sub)
    string(REPLACE \":\" \";\" tml_pair \${tml_pair})
    list(GET tml_pair 0 tml_program)
    list(GET tml_pair 1 tml_command)
    string(TOUPPER \${tml_program} tml_upper)
    if(\"\${tml_bin}\" MATCHES \"^[A-Za-z0-9/._+-]+$\")
      set(TML_EXEC_\${tml_upper} \"\${tml_bin}/\${tml_command}\")
    else()
      set(TML_EXEC_\${tml_upper} \${tml_command})
    endif()
    configure_file(\"${CMAKE_SOURCE_DIR}/packaging/\${tml_program}.desktop.in\"
                   \"${CMAKE_BINARY_DIR}/packaging/\${tml_program}.desktop\" @ONLY)
  endforeach()
  file(INSTALL
    \"${CMAKE_BINARY_DIR}/packaging/tml.desktop\" \"${CMAKE_BINARY_DIR}/packaging/tmlsub.desktop\"
    DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tml-mime.xml
  DESTINATION share/mime/packages RENAME ${TML_PACKAGE_NAME}.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/local.tarmelin.tml.metainfo.xml
              ${CMAKE_SOURCE_DIR}/packaging/local.tarmelin.tmlsub.metainfo.xml
  DESTINATION share/metainfo)
# The PNG icons are rendered from the SVG ones and kept in the tree beside them
# (rsvg-convert -w 48 -h 48 packaging/icons/tml.svg -o packaging/icons/48x48/tml.png).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tml.svg ${CMAKE_SOURCE_DIR}/packaging/icons/tmlsub.svg
  DESTINATION share/icons/hicolor/scalable/apps)
foreach(tml_size 48x48 256x256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${tml_size}/tml.png
                ${CMAKE_SOURCE_DIR}/packaging/icons/${tml_size}/tmlsub.png
    DESTINATION share/icons/hicolor/${tml_size}/apps)
endforeach()
foreach(tml_command IN LISTS TML_INSTALLED_COMMANDS)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/man/${tml_command}.1 DESTINATION share/man/man1)
endforeach()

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

# The install as a user meets it (tools/tests/install_test.sh): into a read-only staging
# folder, run through the links, with nothing written there.
if(BUILD_TESTING)
  add_test(NAME install_test
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/tests/install_test.sh ${CMAKE_COMMAND}
            ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp/install_test)
  set_tests_properties(install_test PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "TMPDIR=${CMAKE_BINARY_DIR}/test-tmp/install_test;LSAN_OPTIONS=${TML_LSAN_OPTIONS}")
endif()

# What `cmake --install` puts on a machine, and the Debian package made of it
# (scripts/package.sh): the three programs, the desktop entry with its icons
# and AppStream metadata, man pages and bash completion.
include(GNUInstallDirs)

install(TARGETS tq47 tr640-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# tq47 report --pdf loads its drawing from here (bin/../libexec/tq47).
if(TARGET tq47-pdf)
  install(TARGETS tq47-pdf LIBRARY DESTINATION libexec/tq47)
endif()

# Man pages: tq47's and tr640-sim's from their own --help texts (tq47's with
# every verb's), tq47win's from a text kept beside the desktop entry.
set(TQ47_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(TQ47_MAN_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake)
set(TQ47_VERBS "new;info;channels;edit;hexdump;ports;read;write;verify;settings;align;report;export;import;diff;apply-plan;fleet;set-access-code")
set(TQ47_MAN_PAGES "")
function(tq47_man_page name summary)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PROGRAM;TEXT" "VERBS")
  set(page ${TQ47_MAN_DIR}/${name}.1)
  if(arg_PROGRAM)
    string(REPLACE ";" "," verbs "${arg_VERBS}")
    set(source -DPROGRAM=$<TARGET_FILE:${arg_PROGRAM}> -DVERBS=${verbs})
    set(depends ${arg_PROGRAM})
  else()
    set(source -DTEXT=${arg_TEXT})
    set(depends ${arg_TEXT})
  endif()
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ47_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} "-DSUMMARY=${summary}" -DVERSION=${PROJECT_VERSION}
            -DOUT=${page} ${source} -P ${TQ47_MAN_SCRIPT}
    COMMAND gzip -9nf ${page}
    DEPENDS ${depends} ${TQ47_MAN_SCRIPT}
    COMMENT "Man page ${name}(1)"
    VERBATIM)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(TQ47_MAN_PAGES ${TQ47_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()

tq47_man_page(tq47 "program the TR-640 portable transceiver from the command line" PROGRAM tq47 VERBS ${TQ47_VERBS})
tq47_man_page(tr640-sim "the TR-640 at the far end of its programming lead, on a pseudo-terminal" PROGRAM tr640-sim)
if(TARGET tq47win)
  tq47_man_page(tq47win "program the TR-640 portable transceiver in a window"
                TEXT ${CMAKE_SOURCE_DIR}/resources/man/tq47win.1.txt)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/hicolor/tq47win-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tq47win.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/resources/tq47win.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME org.tq47win.tq47win.metainfo.xml)
endif()
add_custom_target(man_pages ALL DEPENDS ${TQ47_MAN_PAGES})

# The translations, where gettext's catalogs go (the programs look in
# bin/../share/locale).
get_property(TQ47_LANGUAGES GLOBAL PROPERTY TQ47_LANGUAGES)
foreach(lang IN LISTS TQ47_LANGUAGES)
  install(FILES ${CMAKE_BINARY_DIR}/share/locale/${lang}/LC_MESSAGES/tq47.mo
    DESTINATION ${CMAKE_INSTALL_DATADIR}/locale/${lang}/LC_MESSAGES)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/resources/completion/tq47
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The package's changelog and copyright, where Debian keeps them. The
# changelog's newest entry names the version being built.
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/debian/changelog TQ47_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TQ47_CHANGELOG_TOP MATCHES "^tq47win \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "resources/debian/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
set(TQ47_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${TQ47_CHANGELOG_GZ}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/resources/debian/changelog > ${TQ47_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/debian/changelog
  COMMENT "changelog.gz")
add_custom_target(package_docs ALL DEPENDS ${TQ47_CHANGELOG_GZ})
install(FILES ${TQ47_CHANGELOG_GZ} ${CMAKE_SOURCE_DIR}/resources/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tq47win)

# The Debian package. The libraries it needs are found by dpkg-shlibdeps
# (Qt 6, OpenSSL, the C++ runtime); the Qt platform plugins are loaded at
# run time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tq47win)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TQ47Win team")
set(CPACK_PACKAGE_CONTACT "TQ47Win team <team@tq47win.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programming application for the TR-640 portable transceiver")
set(CPACK_PACKAGE_DESCRIPTION "Reads, edits, saves and writes back the memory of a TR-640 portable
transceiver over its programming lead. tq47win is the window program, tq47
the command-line tool for the same jobs, and tr640-sim a virtual radio on a
pseudo-terminal for trying everything without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/resources/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

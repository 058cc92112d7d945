# What a desk needs besides the two programs and their data, and the Debian package of it all
# (cpack -G DEB in the build, or ./build.sh package): the desktop entry, the icon in the theme's sizes,
# the AppStream metainfo, the manual pages and davaro-calc's bash completion, made from the programs'
# own --help texts at build time.

# The desktop entry's file name and the metainfo's id (the window matches the entry by StartupWMClass).
set(DAVARO_APP_ID com.devove2z.davaro2000)
set(DAVARO_HOMEPAGE "https://devove2z.com/davaro2000" CACHE STRING
  "The program's web page; the metainfo's screenshots are under its screenshots/")
set(DAVARO_MAINTAINER "devove2Z <davaro2000@devove2z.com>" CACHE STRING "Maintainer of the Debian package")
set(DAVARO_ICON_SIZES 16 22 24 32 48 64 128 256)

set(desktop_entry ${CMAKE_SOURCE_DIR}/res/app/${DAVARO_APP_ID}.desktop)
set(package_res ${CMAKE_SOURCE_DIR}/res/package)
set(package_out ${CMAKE_BINARY_DIR}/package)
# Names and summaries come from the desktop entry, descriptions from the metainfo: each said once.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${desktop_entry} ${package_res}/metainfo.xml.in)
function(davaro_desktop_value key var)
  string(REPLACE "[" "\\[" pattern "${key}")
  string(REPLACE "]" "\\]" pattern "${pattern}")
  file(STRINGS ${desktop_entry} line REGEX "^${pattern}=" ENCODING UTF-8)
  string(REGEX REPLACE "^[^=]*=" "" value "${line}")
  if(value STREQUAL "")
    message(FATAL_ERROR "${desktop_entry} has no ${key}")
  endif()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()
davaro_desktop_value("Name" DAVARO_NAME)
davaro_desktop_value("Name[zh_CN]" DAVARO_NAME_ZH)
davaro_desktop_value("GenericName" DAVARO_GENERIC_NAME)
davaro_desktop_value("Comment" DAVARO_SUMMARY)
davaro_desktop_value("Comment[zh_CN]" DAVARO_SUMMARY_ZH)

install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/res/app/davaro2000.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Job files as a file type of their own, with their icon; the desktop entry's MimeType opens them here.
install(FILES ${package_res}/davaro2000.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${package_res}/application-x-davaro-job.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)

# The metainfo's release: the version, and the date and text of the changelog's entry.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${package_res}/changelog.in)
file(STRINGS ${package_res}/changelog.in changelog_trailer REGEX "^ -- .*  [A-Z][a-z][a-z], " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${package_res}/changelog.in: no date in its first entry's trailer line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month 0${month})
endif()
if(day LESS 10)
  set(day 0${day})
endif()
set(DAVARO_RELEASE_DATE ${year}-${month}-${day})
file(READ ${package_res}/changelog.in changelog_text)
string(REGEX MATCH "\n\n(.*)\n\n -- " changelog_entry "${changelog_text}")
string(REGEX REPLACE "^[ \n]*[*] " "" DAVARO_RELEASE_NOTES "${CMAKE_MATCH_1}")
string(REGEX REPLACE "[ \n]+[*] " " " DAVARO_RELEASE_NOTES "${DAVARO_RELEASE_NOTES}")
string(REGEX REPLACE "[ \n]+" " " DAVARO_RELEASE_NOTES "${DAVARO_RELEASE_NOTES}")
string(STRIP "${DAVARO_RELEASE_NOTES}" DAVARO_RELEASE_NOTES)
configure_file(${package_res}/metainfo.xml.in ${package_out}/${DAVARO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${package_out}/${DAVARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# PNG icons for menus and docks that take no SVG.
add_executable(davaro-iconpng ${CMAKE_SOURCE_DIR}/tools/iconpng.cpp)
target_link_libraries(davaro-iconpng PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(davaro-iconpng PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(icon_pngs)
foreach(size IN LISTS DAVARO_ICON_SIZES)
  list(APPEND icon_pngs ${package_out}/icons/${size}x${size}/davaro2000.png)
  install(FILES ${package_out}/icons/${size}x${size}/davaro2000.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND davaro-iconpng ${CMAKE_SOURCE_DIR}/res/app/davaro2000.svg ${package_out}/icons ${DAVARO_ICON_SIZES}
  DEPENDS davaro-iconpng ${CMAKE_SOURCE_DIR}/res/app/davaro2000.svg
  COMMENT "Rendering the icon's PNG sizes" VERBATIM)

# Manual pages and completion from the built programs' --help (run here, so they cannot drift).
set(docs ${package_out}/davaro-calc.1.gz ${package_out}/davaro2000.1.gz ${package_out}/davaro-calc.bash)
add_custom_command(OUTPUT ${docs}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/gendocs.sh $<TARGET_FILE:davaro-calc> $<TARGET_FILE:davaro2000>
    ${PROJECT_VERSION} ${package_out} ${DAVARO_GENERIC_NAME}
  DEPENDS davaro-calc davaro2000 ${CMAKE_SOURCE_DIR}/tools/gendocs.sh
  COMMENT "Writing the manual pages and bash completion from --help" VERBATIM)
add_custom_target(davaro_desktop_files ALL DEPENDS ${icon_pngs} ${docs})
install(FILES ${package_out}/davaro-calc.1.gz ${package_out}/davaro2000.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_out}/davaro-calc.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME davaro-calc)

configure_file(${package_res}/changelog.in ${package_out}/changelog @ONLY)
add_custom_command(OUTPUT ${package_out}/changelog.gz
  COMMAND gzip -9nkf ${package_out}/changelog DEPENDS ${package_out}/changelog VERBATIM)
add_custom_target(davaro_changelog ALL DEPENDS ${package_out}/changelog.gz)
install(FILES ${package_res}/copyright ${package_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${DAVARO_MANUAL} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# As Debian's own packages are: the programs and their modules without the compiler's .comment
# section (the strip of the package keeps it), the manual registered with doc-base, and lintian's
# overrides, each with its reason.
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "no objcopy (package binutils) to take the .comment section out of the programs")
endif()
install(CODE "foreach(binary ${CMAKE_INSTALL_BINDIR}/davaro2000 ${CMAKE_INSTALL_BINDIR}/davaro-calc
    ${DAVARO_MODULE_INSTALL_DIR}/libdavaro-sound.so ${DAVARO_MODULE_INSTALL_DIR}/libdavaro-calc-sheets.so)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
endforeach()")
configure_file(${package_res}/doc-base.in ${package_out}/doc-base @ONLY)
install(FILES ${package_out}/doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base RENAME davaro2000)
install(FILES ${package_res}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME davaro2000)

# bash-completion loads a command's completion by its name: the one file completes both programs.
install(FILES ${package_out}/davaro-calc.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME davaro2000)

# The schema of davaro-calc's format=json, where its --help says it is.
install(FILES ${package_res}/davaro-calc.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package. Depends: what the binaries link (dpkg-shlibdeps: Qt, the ODBC driver manager), and
# what they load at run time without linking it: the SQLite driver (which registers "SQLite3"), Qt's
# ODBC plugin and a CJK font. Recommends: Qt's own translations (the program runs without them, in
# English dialogs), bash-completion (a login shell then completes davaro-calc) and the PostgreSQL
# driver for an office server. Suggests: unixodbc, the driver manager's tools (isql) for looking at a
# data source by hand.
file(READ ${package_res}/metainfo.xml.in metainfo)
# A ';' would split the lists of paragraphs and words: it travels as a control character of the same
# length and comes back at the end.
string(ASCII 31 semicolon)
string(REPLACE ";" "${semicolon}" metainfo "${metainfo}")
string(REGEX MATCHALL "<p>[^<]*</p>" paragraphs "${metainfo}")
set(description "")
foreach(paragraph IN LISTS paragraphs)
  string(REGEX REPLACE "</?p>" "" paragraph "${paragraph}")
  string(REGEX REPLACE "[ \n]+" " " paragraph "${paragraph}")
  string(STRIP "${paragraph}" paragraph)
  # Lines of at most 79 characters; paragraphs apart by an empty line (CPack writes it as " .").
  set(line "")
  string(REPLACE " " ";" words "${paragraph}")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER 79)
      string(APPEND description "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(APPEND description "${line}\n\n")
endforeach()
string(STRIP "${description}" description)
string(REPLACE "${semicolon}" ";" description "${description}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME davaro2000)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${DAVARO_SUMMARY}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DAVARO_MAINTAINER}")
# CPack writes the summary as the synopsis line, this below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${description}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DAVARO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqliteodbc, libqt6sql6-odbc, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, bash-completion, odbc-postgresql")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "unixodbc")
include(CPack)

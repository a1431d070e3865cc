# Install rules and the Debian package: the game, its menu entry, icons, store data, manual.
if(NOT TARGET orvane)
    return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/desktop_identity.cmake)

set(orvane_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(orvane_packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(orvane_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvane)
set(orvane_hicolor ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)

# Directories a package creates must be 0755 whatever the umask of the machine that builds it.
set(orvane_dir_permissions
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${orvane_dir_permissions})

install(TARGETS orvane RUNTIME DESTINATION ${ORVANE_INSTALL_GAMESDIR})

# The menu entry names the executable by its full path: <prefix>/games is on a login shell's
# PATH, but not on that of every session manager that launches menu entries. The prefix is only
# known when installing (cmake --install --prefix, or the package's /usr), so the entry is
# written then.
install(CODE "
    set(orvane_entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    string(APPEND orvane_entry \"/applications/${ORVANE_APP_ID}.desktop\")
    set(ORVANE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${ORVANE_INSTALL_GAMESDIR}/orvane\")
    set(ORVANE_APP_ID \"${ORVANE_APP_ID}\")
    set(PROJECT_DESCRIPTION \"${PROJECT_DESCRIPTION}\")
    message(STATUS \"Installing: \${orvane_entry}\")
    configure_file(\"${orvane_packaging_dir}/orvane.desktop.in\" \"\${orvane_entry}\" @ONLY)
    file(CHMOD \"\${orvane_entry}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${orvane_entry}\")
")

# The release date, written once: AppStream takes it as it is, the manual page as its month and
# year, the Debian changelog as a mail date (at noon, UTC).
set(ORVANE_RELEASE_DATE 2026-12-22)
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" release_date
    ${ORVANE_RELEASE_DATE})
if(NOT release_date)
    message(FATAL_ERROR "The release date ${ORVANE_RELEASE_DATE} is not YYYY-MM-DD")
endif()
set(release_day_text ${CMAKE_MATCH_3})
math(EXPR release_year "${CMAKE_MATCH_1}")
math(EXPR release_month "${CMAKE_MATCH_2}")
math(EXPR release_day "${CMAKE_MATCH_3}")
set(month_names January February March April May June July August September October November
    December)
math(EXPR month_index "${release_month} - 1")
list(GET month_names ${month_index} release_month_name)
string(SUBSTRING ${release_month_name} 0 3 release_month_short)
# The day of the week by Zeller's rule, with January and February counted as months 13 and 14 of
# the year before; 0 is Saturday.
if(release_month LESS 3)
    math(EXPR zeller_month "${release_month} + 12")
    math(EXPR zeller_year "${release_year} - 1")
else()
    set(zeller_month ${release_month})
    set(zeller_year ${release_year})
endif()
math(EXPR weekday "(${release_day} + (13 * (${zeller_month} + 1)) / 5 + ${zeller_year} \
    + ${zeller_year} / 4 - ${zeller_year} / 100 + ${zeller_year} / 400) % 7")
set(weekday_names Sat Sun Mon Tue Wed Thu Fri)
list(GET weekday_names ${weekday} release_weekday)
set(ORVANE_RELEASE_MONTH "${release_month_name} ${release_year}")
set(ORVANE_RELEASE_MAIL_DATE
    "${release_weekday}, ${release_day_text} ${release_month_short} ${release_year} 12:00:00 +0000")

# One text describes the game to both the package manager and the software centres: plain
# paragraphs for the package, the same paragraphs marked up for AppStream.
set(orvane_description ${orvane_packaging_dir}/description.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${orvane_description})
file(READ ${orvane_description} description)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${description}")
string(REPLACE "&" "&amp;" description "${description}")
string(REPLACE "<" "&lt;" description "${description}")
string(REPLACE ";" "<semicolon>" description "${description}")
string(REGEX REPLACE "\n\n+" ";" paragraphs "${description}")
set(ORVANE_DESCRIPTION_XML "")
foreach(paragraph IN LISTS paragraphs)
    string(STRIP "${paragraph}" paragraph)
    string(REPLACE "\n" " " paragraph "${paragraph}")
    string(REPLACE "<semicolon>" ";" paragraph "${paragraph}")
    string(APPEND ORVANE_DESCRIPTION_XML "    <p>${paragraph}</p>\n")
endforeach()
configure_file(${orvane_packaging_dir}/orvane.metainfo.xml.in
    ${orvane_packaging_out}/${ORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${orvane_packaging_out}/${ORVANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants manual pages and changelogs compressed, without a time stamp in the gzip header
# so that two builds of the same sources give the same package.
find_program(ORVANE_GZIP gzip REQUIRED)
set(ORVANE_PACKAGE_MAINTAINER "Orvane developers <orvane@example.org>"
    CACHE STRING "Maintainer of the Debian package: name and mail address")
foreach(page orvane.6 changelog)
    configure_file(${orvane_packaging_dir}/${page}.in ${orvane_packaging_out}/${page} @ONLY)
    add_custom_command(OUTPUT ${orvane_packaging_out}/${page}.gz
        COMMAND ${ORVANE_GZIP} -9 -n -f -k ${orvane_packaging_out}/${page}
        DEPENDS ${orvane_packaging_out}/${page}
        COMMENT "Compressing ${page}"
        VERBATIM)
    list(APPEND orvane_compressed ${orvane_packaging_out}/${page}.gz)
endforeach()
install(FILES ${orvane_packaging_out}/orvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${orvane_packaging_dir}/copyright ${orvane_packaging_out}/changelog.gz
    DESTINATION ${orvane_docdir})

# Icons: every hicolor size is drawn from the icon's pixel art by nearest-neighbour sampling,
# so no size is blurred by a desktop scaling one picture itself.
add_executable(orvane_icon_scale ${PROJECT_SOURCE_DIR}/tools/icon_scale/icon_scale.cpp)
target_include_directories(orvane_icon_scale PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(orvane_icon_scale PRIVATE Qt6::Gui orvane_warnings)
if(ORVANE_ICON_ART)
    foreach(size ${ORVANE_ICON_SIZES})
        set(icon ${orvane_packaging_out}/icons/${size}/${ORVANE_APP_ID}.png)
        add_custom_command(OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${orvane_packaging_out}/icons/${size}
            COMMAND orvane_icon_scale ${size} ${icon} ${ORVANE_ICON_ART}
            DEPENDS orvane_icon_scale ${ORVANE_ICON_ART}
            COMMENT "Drawing the ${size} px icon"
            VERBATIM)
        list(APPEND orvane_icons ${icon})
        install(FILES ${icon} DESTINATION ${orvane_hicolor}/${size}x${size}/apps)
    endforeach()
else()
    message(WARNING "No icon art in res/icons: the desktop icons are not built")
endif()
add_custom_target(orvane_desktop_files ALL DEPENDS ${orvane_compressed} ${orvane_icons})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT ${ORVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${orvane_dir_permissions})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library scan can see. The dialog font is found by name at run time (the window's layout
# is measured for it). Qt loads its display back end as a plug-in: the X one ships with the Qt GUI
# library that the scan finds (libqt6gui6), the Wayland one in qt6-wayland, which the game runs
# without (on X, or through Xwayland), so it is recommended as Debian's policy has it for such a
# plug-in. qt6-qpa-plugins holds neither, only the VNC and touch plug-ins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-crosextra-carlito")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Installing and packaging: `cmake --install` lays the game out as
#   games/yoink, share/yoink/assets/, share/applications/, share/metainfo/,
#   share/icons/hicolor/<N>x<N>/apps/yoink.png, share/man/man6/yoink.6.gz,
#   share/doc/yoink/ (copyright, changelog.gz, third-party-notices.txt)
# and CPack turns the same layout into a .deb under /usr (scripts/package).
include(GNUInstallDirs)

set(YOINK_APP_ID org.yoink.Yoink)
# Debian keeps games in /usr/games; -DYOINK_INSTALL_BINDIR=bin for a prefix whose games/ is not
# on the PATH (~/.local).
set(YOINK_INSTALL_BINDIR games CACHE STRING "Where the executable installs, under the prefix")

install(TARGETS yoink RUNTIME DESTINATION ${YOINK_INSTALL_BINDIR})
# The game looks for its assets at <bindir>/../share/yoink/assets (engine/app/paths.cpp).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/yoink/assets)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${YOINK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${YOINK_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${YOINK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${YOINK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons, drawn by the game's own renderer (headless) from assets/icon/Icon.json.
set(YOINK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_dir ${PROJECT_BINARY_DIR}/packaging/icons)
set(icon_files)
foreach(size IN LISTS YOINK_ICON_SIZES)
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/yoink.png)
endforeach()
list(JOIN YOINK_ICON_SIZES "," icon_sizes_arg)
file(GLOB_RECURSE icon_inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
# Leak checking off: in a sanitized build LeakSanitizer's tracer can die under load (or under
# ptrace), and a build step must not fail for it. package.icon_step_under_a_tracer runs this.
set(YOINK_ICON_COMMAND ${CMAKE_COMMAND} -E env YOINK_ASSETS=${PROJECT_SOURCE_DIR}/assets ASAN_OPTIONS=detect_leaks=0
    $<TARGET_FILE:yoink> icon)
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${YOINK_ICON_COMMAND} ${icon_dir} --sizes ${icon_sizes_arg}
  DEPENDS yoink ${icon_inputs}
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(yoink_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The man page, from --help and --version.
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
if(HELP2MAN AND GZIP)
  set(man ${PROJECT_BINARY_DIR}/packaging/yoink.6)
  add_custom_command(
    OUTPUT ${man}.gz
    COMMAND ${HELP2MAN} --no-info --section=6 "--name=grab, pull and throw"
            --source=Yoink --output=${man} $<TARGET_FILE:yoink>
    COMMAND ${GZIP} -9nf ${man}
    DEPENDS yoink
    COMMENT "Writing the man page"
    VERBATIM)
  add_custom_target(yoink_man ALL DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man or gzip not found: no man page (scripts/setup installs help2man)")
endif()

# The documentation Debian asks of every package: the machine-readable copyright file, the
# changelog (its first entry is this version's) and the notices of the other projects' work.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^yoink \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}': give version ${PROJECT_VERSION} an entry")
endif()
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(yoink_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog_gz} ${YOINK_NOTICES}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yoink)
set(CPACK_PACKAGE_VENDOR "The Yoink developers")
set(CPACK_PACKAGE_CONTACT "The Yoink developers <dev@yoink.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grab-and-throw 3D action game")
set(CPACK_PACKAGE_DESCRIPTION "Yoink is a single-player 3D action game: steer a gravity-gun hand, pull in\n enemies, their bullets and shields, props and power-ups, and throw them.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the CJK font (fontconfig) and Mesa's
# EGL and GL drivers behind libglvnd (the headless renderer and the window).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

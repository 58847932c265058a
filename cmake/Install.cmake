# make install: the game, its desktop entry, AppStream metainfo, its icon at
# the desktop's sizes and its manual page, where a Linux desktop looks for
# them (under CMAKE_INSTALL_PREFIX, /usr/local by default).
if(NOT TARGET feltwick)
  return()
endif()
include(GNUInstallDirs)
set(FELTWICK_APP_ID io.github.feltwick.Feltwick)
install(TARGETS feltwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${FELTWICK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${FELTWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/feltwick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon is the window icon itself, painted by the game's code at build
# time at every size a desktop asks for.
set(FELTWICK_ICON_SIZES 16 32 48 64 128 256)
find_package(PNG QUIET)
if(PNG_FOUND)
  target_link_libraries(feltwick_icon PRIVATE PNG::PNG)
  set(icons)
  foreach(size ${FELTWICK_ICON_SIZES})
    set(png ${PROJECT_BINARY_DIR}/icons/${size}/feltwick.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}
                       COMMAND feltwick_icon ${size} ${png}
                       DEPENDS feltwick_icon)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND icons ${png})
  endforeach()
  add_custom_target(feltwick_icon_png ALL DEPENDS ${icons})
else()
  message(STATUS "libpng not found: make install installs no icon")
endif()

# The install tree as a test: every file in place, the metainfo valid.
if(FELTWICK_TESTS)
  find_program(APPSTREAMCLI appstreamcli)
  add_test(NAME InstallTree
           COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
                   -DPREFIX=${PROJECT_BINARY_DIR}/install-test -DAPPSTREAMCLI=${APPSTREAMCLI}
                   -DAPP_ID=${FELTWICK_APP_ID} "-DICON_SIZES=${FELTWICK_ICON_SIZES}"
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_install.cmake)
endif()

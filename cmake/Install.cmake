# make install: the game, its desktop entry and its icon where a Linux
# desktop looks for them (under CMAKE_INSTALL_PREFIX, /usr/local by default).
if(NOT TARGET feltwick)
  return()
endif()
include(GNUInstallDirs)
install(TARGETS feltwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/feltwick.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is the window icon itself, painted by the game's code at build time.
find_package(PNG QUIET)
if(PNG_FOUND)
  target_link_libraries(feltwick_icon PRIVATE PNG::PNG)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/feltwick.png
                     COMMAND feltwick_icon ${PROJECT_BINARY_DIR}/feltwick.png
                     DEPENDS feltwick_icon)
  add_custom_target(feltwick_icon_png ALL DEPENDS ${PROJECT_BINARY_DIR}/feltwick.png)
  install(FILES ${PROJECT_BINARY_DIR}/feltwick.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
endif()

# make install: the game, its desktop entry, AppStream metainfo, its icon at
# the desktop's sizes and its manual page, where a Linux desktop looks for
# them (under CMAKE_INSTALL_PREFIX, /usr/local by default).
if(NOT TARGET feltwick)
  return()
endif()
include(GNUInstallDirs)
set(FELTWICK_APP_ID io.github.feltwick.Feltwick)

# Checked before the first file is written, so that an install that cannot
# be complete writes nothing: the icons need libpng, and the record of the
# install (below) needs to know the absolute root the files go under.
find_package(PNG QUIET)
if(NOT PNG_FOUND)
  install(CODE [[
    message(FATAL_ERROR "The icons need libpng, which this build tree did not find. "
                        "Install the Debian package libpng-dev (or your system's libpng "
                        "development package) and run the install again.")
  ]])
endif()
install(CODE [[
  if(NOT "$ENV{DESTDIR}" STREQUAL "" AND NOT IS_ABSOLUTE "$ENV{DESTDIR}")
    message(FATAL_ERROR "DESTDIR must be an absolute path, not '$ENV{DESTDIR}'")
  endif()
  if("$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" MATCHES "[\n\r]")
    message(FATAL_ERROR "DESTDIR and the prefix must not hold a line break; nothing installed")
  endif()
]])

# Every folder the install writes into. Under a DESTDIR none of them may lead
# out of it through a link planted on the way (the stage's usr, or its doc
# folder, made a link to a live tree): the install would write there.
set(FELTWICK_ICON_SIZES 16 32 48 64 128 256)
set(dirs ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
         ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_DATADIR}/doc/feltwick)
foreach(size ${FELTWICK_ICON_SIZES})
  list(APPEND dirs ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "set(feltwick_dirs \"${dirs}\")")
install(CODE [[
  if(NOT "$ENV{DESTDIR}" STREQUAL "" AND EXISTS "$ENV{DESTDIR}")
    file(REAL_PATH "$ENV{DESTDIR}" real_root)
    foreach(dir IN LISTS feltwick_dirs)
      if(IS_ABSOLUTE "${dir}")
        set(probe "$ENV{DESTDIR}${dir}")
      else()
        set(probe "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}")
      endif()
      # The deepest part that is there decides where the rest would go.
      while(NOT EXISTS "${probe}" AND NOT IS_SYMLINK "${probe}")
        cmake_path(GET probe PARENT_PATH probe)
      endwhile()
      if(IS_SYMLINK "${probe}" AND NOT EXISTS "${probe}")
        message(FATAL_ERROR "install: ${probe} is a link to nothing; nothing installed")
      endif()
      file(REAL_PATH "${probe}" real)
      string(FIND "${real}/" "${real_root}/" at)
      if(NOT at EQUAL 0 AND NOT real_root STREQUAL "/")
        message(FATAL_ERROR "install: ${probe} leads to ${real}, outside DESTDIR $ENV{DESTDIR}; nothing installed")
      endif()
    endforeach()
  endif()
]])

install(TARGETS feltwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${FELTWICK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo's release and the manual's header carry the version and date
# set in CMakeLists.txt.
configure_file(${PROJECT_SOURCE_DIR}/data/${FELTWICK_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${FELTWICK_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/feltwick.6.in ${PROJECT_BINARY_DIR}/data/feltwick.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${FELTWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/data/feltwick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon is the window icon itself, painted by the game's code at build
# time at every size a desktop asks for.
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
  message(STATUS "libpng not found (Debian: libpng-dev): the icons are not made, and an install stops")
endif()

# The licence beside the documentation; Debian ships it as the package's
# copyright file instead.
option(FELTWICK_INSTALL_LICENSE "Install LICENSE into the documentation folder" ON)
if(FELTWICK_INSTALL_LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/feltwick)
endif()

# Last: what this install wrote, for make uninstall.
set(FELTWICK_INSTALL_RECORD ${PROJECT_BINARY_DIR}/install_record.txt)
install(CODE "set(FELTWICK_INSTALL_RECORD \"${FELTWICK_INSTALL_RECORD}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallRecord.cmake)

# The install tree as a test: every file in place, the metainfo valid.
if(FELTWICK_TESTS)
  find_program(APPSTREAMCLI appstreamcli)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  add_test(NAME InstallTree
           COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
                   -DPREFIX=${PROJECT_BINARY_DIR}/install-test -DAPPSTREAMCLI=${APPSTREAMCLI}
                   -DDESKTOP_FILE_VALIDATE=${DESKTOP_FILE_VALIDATE}
                   -DAPP_ID=${FELTWICK_APP_ID} "-DICON_SIZES=${FELTWICK_ICON_SIZES}"
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_install.cmake)
  add_test(NAME UninstallOnlyWhatWasInstalled
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/uninstall_test.sh
                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  add_test(NAME InstallPathsQuoted
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/install_quoting_test.sh ${PROJECT_SOURCE_DIR})
  # Both install from this tree and write its one install record.
  set_tests_properties(InstallTree UninstallOnlyWhatWasInstalled PROPERTIES RESOURCE_LOCK install_record)
  # The Debian package make deb built (make test builds it first), checked
  # once: from the Release build.
  find_program(DPKG_PROGRAM dpkg)
  if(DPKG_PROGRAM AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT FELTWICK_SANITIZE)
    execute_process(COMMAND ${DPKG_PROGRAM} --print-architecture
                    OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(JOIN " " sizes ${FELTWICK_ICON_SIZES})
    add_test(NAME DebPackage
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/deb_test.sh
                     ${PROJECT_SOURCE_DIR}/build/feltwick_${PROJECT_VERSION}_${arch}.deb
                     ${PROJECT_VERSION} ${FELTWICK_APP_ID} ${sizes} ${PROJECT_SOURCE_DIR}/LICENSE)
  endif()
  add_test(NAME GameOnlyTree
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/game_only_tree_test.sh ${PROJECT_SOURCE_DIR})
endif()

# Installs the build into a scratch prefix and checks what a Linux desktop
# reads from it: the program, the desktop entry (validated by
# desktop-file-validate), the metainfo (validated by appstreamcli), the icon
# at every size, the manual page and the licence, one version in all; then
# make uninstall's script removes every file again.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc})")
endif()

set(expected bin/feltwick share/applications/${APP_ID}.desktop
             share/metainfo/${APP_ID}.metainfo.xml share/man/man6/feltwick.6
             share/doc/feltwick/LICENSE)
foreach(size ${ICON_SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/feltwick.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Each icon is a PNG of its own size: width and height are the big-endian
# words at bytes 16 and 20.
foreach(size ${ICON_SIZES})
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/feltwick.png" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 magic)
  string(SUBSTRING "${head}" 32 8 width)
  string(SUBSTRING "${head}" 40 8 height)
  math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" want "${want}")
  string(LENGTH "${want}" n)
  while(n LESS 8)
    string(PREPEND want "0")
    math(EXPR n "${n} + 1")
  endwhile()
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT width STREQUAL want OR NOT height STREQUAL want)
    message(FATAL_ERROR "icon ${size}: not a ${size} x ${size} PNG (${magic} ${width} ${height})")
  endif()
endforeach()

if(NOT APPSTREAMCLI)
  message(FATAL_ERROR "appstreamcli is needed to validate the metainfo (Debian: appstream)")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                        "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the metainfo does not validate:\n${out}")
endif()

if(NOT DESKTOP_FILE_VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is needed to check the desktop entry (Debian: desktop-file-utils)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${PREFIX}/share/applications/${APP_ID}.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "the desktop entry does not validate:\n${out}")
endif()

# The version the program prints is the metainfo's latest release and the
# manual's, and the manual carries the release's date.
execute_process(COMMAND "${PREFIX}/bin/feltwick" --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^feltwick ([0-9][0-9.]*)\n")
  message(FATAL_ERROR "feltwick --version printed: ${out}")
endif()
set(version "${CMAKE_MATCH_1}")
file(READ "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" OR
   NOT CMAKE_MATCH_1 STREQUAL version)
  message(FATAL_ERROR "the metainfo's first release is '${CMAKE_MATCH_1}', the program says ${version}")
endif()
set(date "${CMAKE_MATCH_2}")
file(STRINGS "${PREFIX}/share/man/man6/feltwick.6" th REGEX "^\\.TH ")
if(NOT th STREQUAL ".TH FELTWICK 6 \"${date}\" \"Feltwick ${version}\" \"Games\"")
  message(FATAL_ERROR "the manual's header is '${th}', not of version ${version} dated ${date}")
endif()

execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../../scripts/uninstall.sh"
                        "${BUILD}/install_record.txt"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "uninstall failed (${rc})")
endif()
foreach(f ${expected})
  if(EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "uninstall left ${f}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")

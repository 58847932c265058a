# make uninstall: removes every file the last make install wrote, as listed
# in its install manifest, then the manifest; folders stay, empty or not.
#   cmake -P cmake/Uninstall.cmake build/install/install_manifest.txt
set(manifest "${CMAKE_ARGV3}")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "no install manifest at '${manifest}'")
endif()
file(STRINGS "${manifest}" files)
foreach(f ${files})
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
endforeach()
file(REMOVE "${manifest}")

# Run by every install of this tree, after its last file (install(SCRIPT)
# at the end of cmake/Install.cmake): records the root the files went under
# (DESTDIR, or / without one) and each file with its SHA-256, so that
# make uninstall (scripts/uninstall.sh) removes exactly these files, under
# this root, and only while they are what this install wrote.
# FELTWICK_INSTALL_RECORD names the record (set in cmake/Install.cmake).
set(root "$ENV{DESTDIR}")
if(root STREQUAL "")
  set(root "/")
endif()
cmake_path(NORMAL_PATH root)
string(REGEX REPLACE "(.)/$" "\\1" root "${root}")
set(lines "root ${root}\n")
foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  # The manifest lists the paths without DESTDIR.
  if(root STREQUAL "/")
    set(path "${f}")
  else()
    set(path "${root}${f}")
  endif()
  file(SHA256 "${path}" hash)
  string(APPEND lines "${hash}  ${path}\n")
endforeach()
file(WRITE "${FELTWICK_INSTALL_RECORD}" "${lines}")

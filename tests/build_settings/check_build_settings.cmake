# The builds' settings as the Makefile configures them, read back from the
# compile commands of scratch configures (nothing is compiled):
#   - the tests' Release build: warnings are errors in the game's own code;
#   - the game's build configured over that very tree: no warning is an
#     error any more and no test library is looked for, whatever the cache
#     held; the float rules still on the core;
#   - the Windows cross build (when mingw-w64 is here): GoogleTest, built
#     from its sources there, gets none of the game's warnings or errors.
#
#   cmake -DSOURCE=<tree> -DSCRATCH=<dir> [-DMINGW=ON] -P check_build_settings.cmake

set(failures 0)
macro(fail what)
  message(SEND_ERROR "${what}")
  math(EXPR failures "${failures} + 1")
endmacro()

function(configure dir)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -B ${dir}
                  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring ${ARGN} failed:\n${out}")
  endif()
endfunction()

# commands(<dir> <regex> <out>): the compile commands of the files matching
# <regex>, as a list (semicolons in commands do not occur).
function(commands dir regex out)
  file(READ ${dir}/compile_commands.json json)
  string(JSON count LENGTH "${json}")
  set(found)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file GET "${json}" ${i} file)
    if(file MATCHES "${regex}")
      string(JSON command GET "${json}" ${i} command)
      list(APPEND found "${command}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "no compile command in ${dir} for ${regex}")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# expect(<commands> <flag> YES|NO <what>)
function(expect cmds flag want what)
  foreach(cmd ${cmds})
    string(FIND " ${cmd} " " ${flag} " at)
    if(want AND at EQUAL -1)
      fail("${what}: ${flag} missing in: ${cmd}")
      break()
    elseif(NOT want AND NOT at EQUAL -1)
      fail("${what}: ${flag} present in: ${cmd}")
      break()
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" source "${SOURCE}")
set(own "^${source}/(src|tests|tools|bench)/")
set(core "^${source}/src/(state|physics|rules|ai|render|audio|app)/")

file(REMOVE_RECURSE ${SCRATCH})
set(tree ${SCRATCH}/tree)
configure(${tree} --preset release -DFELTWICK_WERROR=ON)
commands(${tree} "${own}" cmds)
expect("${cmds}" -Werror YES "the tests' build")
expect("${cmds}" -Wpedantic YES "the tests' build")

configure(${tree} --preset game)
commands(${tree} "${own}" cmds)
expect("${cmds}" -Werror NO "the game's build after the tests'")
expect("${cmds}" -Wpedantic YES "the game's build after the tests'")
commands(${tree} "${core}" cmds)
expect("${cmds}" -ffp-contract=off YES "the core in the game's build")
file(STRINGS ${tree}/CMakeCache.txt tests REGEX "^FELTWICK_TESTS:")
if(NOT tests STREQUAL "FELTWICK_TESTS:BOOL=OFF")
  fail("the game's build keeps ${tests}")
endif()

if(MINGW)
  set(windows ${SCRATCH}/windows)
  configure(${windows} --preset windows -DFELTWICK_WERROR=ON)
  commands(${windows} "/googletest/" cmds)
  foreach(flag -Werror -Wpedantic -ffp-contract=off)
    expect("${cmds}" ${flag} NO "GoogleTest in the Windows build")
  endforeach()
  commands(${windows} "${core}" cmds)
  expect("${cmds}" -Werror YES "the core in the Windows build")
  expect("${cmds}" -ffp-contract=off YES "the core in the Windows build")
endif()

file(REMOVE_RECURSE ${SCRATCH})
if(failures)
  message(FATAL_ERROR "${failures} build settings wrong")
endif()
message(STATUS "build settings as they should be")

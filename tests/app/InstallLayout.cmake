# cmake -DBUILD=<build tree> -DSOURCE=<source tree> -DOUT=<scratch folder> -DDATA_FROM_BIN=<path>
#       -P InstallLayout.cmake
# Installs the build tree as a packager does (DESTDIR, under a prefix whose name holds every
# character a desktop entry must escape) and checks the layout: the two programs and the engine's
# window module alone in bin/, the samples read-only (0444) under share/ where the program looks for
# them from its own folder, and a valid desktop entry that names the installed program and an
# installed icon. A prefix whose name holds a %, which no launcher could start, is refused before
# anything is installed.
# (A backslash, which CMake's own install takes for a separator, is tried on the entry alone below.)
cmake_minimum_required(VERSION 3.25)
set(prefix [[/opt/zovek "q" $v `c`]])
set(stage ${OUT}/stage)
file(REMOVE_RECURSE ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage} ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed: ${failed}")
endif()
set(root ${stage}${prefix})
set(faults "")

file(GLOB bin RELATIVE ${root}/bin ${root}/bin/*)
list(SORT bin)
if(NOT bin STREQUAL "VIVERODE-window.so;VIVERODE.exe;zovek")
  list(APPEND faults "bin/ holds \"${bin}\", not the two programs and the engine's window module alone")
endif()

file(GLOB shipped RELATIVE ${SOURCE}/samples ${SOURCE}/samples/*)
set(samples ${root}/bin/${DATA_FROM_BIN}/samples)
file(GLOB installed RELATIVE ${samples} ${samples}/*)
list(LENGTH shipped count)
if(NOT installed STREQUAL shipped OR count LESS 27)
  list(APPEND faults "${samples} holds \"${installed}\", not the ${count} samples \"${shipped}\"")
endif()
foreach(name IN LISTS shipped)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/samples/${name} ${samples}/${name}
    RESULT_VARIABLE differ)
  if(differ)
    list(APPEND faults "the installed ${name} differs from the shipped one")
  endif()
  execute_process(COMMAND stat -c %a ${samples}/${name} OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT mode STREQUAL "444")
    list(APPEND faults "the installed ${name} has the mode ${mode}, not 444 (read-only)")
  endif()
endforeach()

set(entry ${root}/share/applications/zovek.desktop)
file(STRINGS ${entry} lines)
# The program's full name, quoted, with ", $, ` and \ escaped, then every \ doubled.
set(exec [[Exec="/opt/zovek \\"q\\" \\$v \\`c\\`/bin/zovek"]])
list(FIND lines "${exec}" at)
if(at EQUAL -1)
  list(APPEND faults "${entry} does not hold the line ${exec}")
endif()
include(${SOURCE}/cmake/DesktopEntry.cmake)
set(CMAKE_INSTALL_MESSAGE NEVER)
zovek_install_desktop_entry(${SOURCE}/src/app/zovek.desktop.in ${OUT}/backslash.desktop [[/opt/a\b/zovek]] ${OUT}/backslash)
file(STRINGS ${OUT}/backslash/backslash.desktop backslash REGEX "^Exec=")
if(NOT backslash STREQUAL [[Exec="/opt/a\\\\b/zovek"]])
  list(APPEND faults "a backslash in the program's path is written as ${backslash}")
endif()
list(FIND lines "Icon=zovek" at)
if(at EQUAL -1 OR NOT EXISTS ${root}/share/icons/hicolor/scalable/apps/zovek.svg)
  list(APPEND faults "the entry's icon zovek is not in share/icons/hicolor/scalable/apps")
endif()
find_program(validate desktop-file-validate)
if(NOT validate)
  list(APPEND faults "desktop-file-validate is missing (apt-get install desktop-file-utils)")
else()
  execute_process(COMMAND ${validate} ${entry} RESULT_VARIABLE invalid OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(invalid OR said)
    list(APPEND faults "desktop-file-validate: ${said}")
  endif()
endif()

set(refused ${OUT}/refused)
file(REMOVE_RECURSE ${refused})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${refused} ${CMAKE_COMMAND} --install ${BUILD}
  --prefix [[/opt/zovek %p]] RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE said)
file(GLOB_RECURSE left ${refused}/*)
# CMake wraps the message's lines.
string(REGEX REPLACE "[ \n]+" " " said "${said}")
string(FIND "${said}" "holds a %, since launchers do not find it: /opt/zovek %p/bin/zovek" at)
if(NOT failed OR at EQUAL -1 OR left)
  list(APPEND faults "a prefix holding a %: exit status ${failed}, installed \"${left}\", said: ${said}")
endif()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()

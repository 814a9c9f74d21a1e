# cmake -DSOURCE=<source tree> -P InstallMissing.cmake
# scripts/install-missing as an ordinary user (as root, run as nobody; apt is never reached): a
# missing package is named with what installing it needs, instead of apt's refusal to lock; with
# nothing missing it says nothing and succeeds.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_user "")
if(uid STREQUAL "0")
  find_program(runuser runuser REQUIRED)
  set(as_user ${runuser} -u nobody --)
endif()
set(script ${SOURCE}/scripts/install-missing)
if(as_user)
  # The ordinary user may not reach into the checkout (a clone in a private folder): a copy it can.
  execute_process(COMMAND mktemp -d OUTPUT_VARIABLE reachable OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD ${reachable} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  file(COPY ${script} DESTINATION ${reachable} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(script ${reachable}/install-missing)
endif()
set(faults "")

execute_process(COMMAND ${as_user} ${script} bash zovek-no-such-package coreutils zovek-no-such-either
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  list(APPEND faults "a missing package as an ordinary user: exit status 0")
endif()
foreach(said IN ITEMS "These packages are missing: zovek-no-such-package zovek-no-such-either"
                      "Installing packages needs root"
                      "sudo apt-get install zovek-no-such-package zovek-no-such-either")
  string(FIND "${err}" "${said}" at)
  if(at EQUAL -1)
    list(APPEND faults "a missing package as an ordinary user: \"${said}\" is not said; it said: ${out}${err}")
  endif()
endforeach()
if(err MATCHES "lock|Permission denied" OR out MATCHES "lock|Permission denied")
  list(APPEND faults "apt was run as an ordinary user: ${out}${err}")
endif()

execute_process(COMMAND ${as_user} ${script} bash coreutils
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  list(APPEND faults "nothing missing: exit status ${rc}, said: ${out}${err}")
endif()

if(reachable)
  file(REMOVE_RECURSE ${reachable})
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()

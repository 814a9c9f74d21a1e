# zovek_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [ARGS <arguments...>])
# One Qt Test executable registered with CTest under <name>, run offscreen from the test folder,
# with the Qt Test arguments given (its comma-locale twin takes them too).
function(zovek_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test zovek_host_locale ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    ZOVEK_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    ZOVEK_TEST_OUT="${CMAKE_BINARY_DIR}/test-output")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
  # The limit catches an endless wait only: the slowest program takes under a minute on a quiet
  # machine, and a busy one may need many times that.
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900
    ZOVEK_ARGS "${T_ARGS}")
endfunction()

# zovek_add_comma_locale_runs([names...])
# Registers every test of the calling folder (or the named ones) once more as <name>_de_DE, run
# under a comma-decimal locale, so a number read or written in the user's locale fails there.
function(zovek_add_comma_locale_runs)
  if(ARGN)
    set(tests ${ARGN})
  else()
    get_property(tests DIRECTORY PROPERTY TESTS)
  endif()
  foreach(name IN LISTS tests)
    get_test_property(${name} ENVIRONMENT env)
    if(NOT env)
      set(env "")
    endif()
    list(APPEND env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8)
    get_test_property(${name} ZOVEK_ARGS args)
    if(NOT args)
      set(args "")
    endif()
    add_test(NAME ${name}_de_DE COMMAND ${name} ${args})
    # Both runs write the same pictures for a person to look at, so never at the same time.
    get_test_property(${name} TIMEOUT limit)
    set_tests_properties(${name}_de_DE PROPERTIES ENVIRONMENT "${env}" RESOURCE_LOCK ${name} TIMEOUT ${limit})
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${name})
  endforeach()
endfunction()

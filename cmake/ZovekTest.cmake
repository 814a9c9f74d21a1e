# zovek_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable registered with CTest under <name>, run offscreen from the test folder.
function(zovek_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    ZOVEK_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    ZOVEK_TEST_OUT="${CMAKE_BINARY_DIR}/test-output")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zovek_install_desktop_entry(<template> <staged file> <program> <applications folder>)
# Run at install time: writes the desktop entry from its template with Exec naming the program
# by its full path, and installs it into the applications folder (under DESTDIR when set).
function(zovek_install_desktop_entry template staged program folder)
  if(program MATCHES "\n")
    message(FATAL_ERROR "a desktop entry cannot name a program whose path holds a line end: ${program}")
  endif()
  # Exec quotes its argument, with \, ", ` and $ escaped inside the quotes; the whole value then
  # escapes its backslashes once more as every string value does, and % is doubled as the key
  # reserves it for field codes.
  string(REPLACE "\\" "\\\\" exec "${program}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
  string(REPLACE "%" "%%" ZOVEK_EXEC "${exec}")
  configure_file("${template}" "${staged}" @ONLY)
  file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${staged}")
endfunction()

# zovek_check_desktop_program(<program>)
# Stops the install, with a message, when the desktop entry could not name the program. A line end
# cannot stand in a value. A % must be written %% in Exec, but launchers that follow GLib look for
# the program by the name before that is undone, find none, and cannot start the entry.
function(zovek_check_desktop_program program)
  if(program MATCHES "\n")
    message(FATAL_ERROR "The desktop's menu entry cannot name a program whose path holds a line end: "
      "${program}.  Please install under another prefix.")
  endif()
  if(program MATCHES "%")
    message(FATAL_ERROR "The desktop's menu entry cannot name a program whose path holds a %, since "
      "launchers do not find it: ${program}.  Please install under another prefix.")
  endif()
endfunction()

# zovek_install_desktop_entry(<template> <staged file> <program> <applications folder>)
# Run at install time: writes the desktop entry from its template with Exec naming the program
# by its full path, and installs it into the applications folder (under DESTDIR when set).
function(zovek_install_desktop_entry template staged program folder)
  zovek_check_desktop_program("${program}")
  # Exec quotes its argument, with \, ", ` and $ escaped inside the quotes; the whole value then
  # escapes its backslashes once more as every string value does.
  string(REPLACE "\\" "\\\\" exec "${program}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  string(REPLACE "\\" "\\\\" ZOVEK_EXEC "\"${exec}\"")
  configure_file("${template}" "${staged}" @ONLY)
  file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${staged}")
endfunction()

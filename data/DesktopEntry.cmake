# Run at install time: writes the desktop entry with the full path of the installed
# program, so that a desktop starts it from any prefix, whether on the search path or not.
# In: LW_TEMPLATE, LW_BINDIR (relative to the prefix, or absolute), LW_DATADIR (the same).
if(IS_ABSOLUTE "${LW_BINDIR}")
  set(exe "${LW_BINDIR}/loadwise")
else()
  set(exe "${CMAKE_INSTALL_PREFIX}/${LW_BINDIR}/loadwise")
endif()
if(IS_ABSOLUTE "${LW_DATADIR}")
  set(dir "${LW_DATADIR}/applications")
else()
  set(dir "${CMAKE_INSTALL_PREFIX}/${LW_DATADIR}/applications")
endif()

# A string value keeps a backslash as two.
set(LW_TRYEXEC "${exe}")
string(REPLACE "\\" "\\\\" LW_TRYEXEC "${LW_TRYEXEC}")
# The command: a path with a reserved character is quoted, with ", `, $ and \ escaped
# inside the quotes; a percent sign is doubled; then the string value's own escaping.
set(cmd "${exe}")
string(REPLACE "%" "%%" cmd "${cmd}")
if(cmd MATCHES "[] \t\"'\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" cmd "${cmd}")
  string(REPLACE "\"" "\\\"" cmd "${cmd}")
  string(REPLACE "`" "\\`" cmd "${cmd}")
  string(REPLACE "$" "\\$" cmd "${cmd}")
  set(cmd "\"${cmd}\"")
endif()
string(REPLACE "\\" "\\\\" LW_EXEC "${cmd}")

set(target "$ENV{DESTDIR}${dir}/loadwise.desktop")
message(STATUS "Installing: ${target}")
configure_file("${LW_TEMPLATE}" "${target}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")

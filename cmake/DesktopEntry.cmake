# pictavo_write_desktop_entry(<template> <output> <program> <icon>)
#
# Writes the desktop entry for a program at the given path. The program path goes into
# Exec quoted and escaped as desktop entries require, so a prefix with blanks or other
# special characters still starts the program. Used at configure time for the staged
# folder and at install time (through install(CODE)) for the installed entry.
function(pictavo_desktop_quote path out)
    set(arg "${path}")
    if(arg MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
        foreach(ch "\\" "\"" "`" "$")
            string(REPLACE "${ch}" "\\${ch}" arg "${arg}")
        endforeach()
        set(arg "\"${arg}\"")
    endif()
    string(REPLACE "%" "%%" arg "${arg}")
    # The whole value is an escaped string of its own: a backslash is written twice.
    string(REPLACE "\\" "\\\\" arg "${arg}")
    set(${out} "${arg}" PARENT_SCOPE)
endfunction()

function(pictavo_write_desktop_entry template output program icon)
    pictavo_desktop_quote("${program}" PICTAVO_DESKTOP_EXEC)
    string(REPLACE "\\" "\\\\" PICTAVO_DESKTOP_TRYEXEC "${program}")
    string(REPLACE "\\" "\\\\" PICTAVO_DESKTOP_ICON "${icon}")
    configure_file("${template}" "${output}" @ONLY)
endfunction()

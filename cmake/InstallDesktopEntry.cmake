# Run by `cmake --install`: writes the desktop entry for the installed program and brings
# the desktop's file type, application and icon databases up to date, so the program
# appears in the menu and opens album files at once. Packages (DESTDIR set) leave the
# databases to the package manager's triggers.
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)

set(share "${CMAKE_INSTALL_PREFIX}/${PICTAVO_SHAREDIR}")
set(entry "${PICTAVO_DESKTOP_WORK}/${PICTAVO_APP_ID}.desktop")
pictavo_write_desktop_entry("${PICTAVO_DESKTOP_TEMPLATE}" "${entry}" "${CMAKE_INSTALL_PREFIX}/${PICTAVO_BINDIR}/pictavo"
                            ${PICTAVO_APP_ID})
file(INSTALL DESTINATION "${share}/applications" TYPE FILE FILES "${entry}")

if("$ENV{DESTDIR}" STREQUAL "")
    foreach(step "update-mime-database;${share}/mime" "update-desktop-database;-q;${share}/applications"
                 "gtk-update-icon-cache;-q;-t;-f;${share}/icons/hicolor")
        list(GET step 0 tool)
        find_program(found_${tool} ${tool})
        if(found_${tool})
            list(POP_FRONT step)
            execute_process(COMMAND ${found_${tool}} ${step} RESULT_VARIABLE result)
            if(NOT result EQUAL 0)
                message(WARNING "${tool} failed (${result}); the desktop may need a new login to see the program")
            endif()
        else()
            message(STATUS "${tool} not found; the desktop picks the change up once its database is updated")
        endif()
    endforeach()
endif()

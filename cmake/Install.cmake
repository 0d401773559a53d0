# Where `cmake --install build --prefix PREFIX` puts the program, and the helper that
# stages a plug-in into build/Pictavo/ and installs it into the program's library folder.
#
#   PREFIX/bin/                          pictavo, pictavo-export
#   PREFIX/lib/pictavo/                  plug-ins beside the programs (the authoring library)
#   PREFIX/lib/pictavo/Templet/          template plug-ins
#   PREFIX/share/pictavo/                skin, help file, sample album, screenshots
#   PREFIX/share/applications/           desktop entry (named by PICTAVO_APP_ID)
#   PREFIX/share/metainfo/               software-centre data
#   PREFIX/share/mime/packages/          the album file type
#   PREFIX/share/icons/hicolor/scalable/apps/  program icon
#   PREFIX/share/man/man1/               manuals (dist/)
#   PREFIX/share/bash-completion/completions/  shell completion (dist/)
#   PREFIX/share/doc/pictavo/            copyright and changelog (dist/)
#
# The programs find the library and data folders relative to their own folder, so the
# prefix may be chosen at install time; the folders below must therefore stay relative.
include(GNUInstallDirs)

set(PICTAVO_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/pictavo)
set(PICTAVO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/pictavo)
foreach(dir CMAKE_INSTALL_BINDIR PICTAVO_INSTALL_LIBDIR PICTAVO_INSTALL_DATADIR)
    if(IS_ABSOLUTE "${${dir}}")
        message(FATAL_ERROR "${dir} (${${dir}}) must be relative to the install prefix: the programs "
                            "find their files from their own folder.")
    endif()
endforeach()
# The same relative paths are compiled into the programs (app/program_files.cpp).
file(RELATIVE_PATH PICTAVO_LIBRARY_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${PICTAVO_INSTALL_LIBDIR})
file(RELATIVE_PATH PICTAVO_DATA_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${PICTAVO_INSTALL_DATADIR})

# pictavo_program_plugin(<target> [FOLDER <sub-folder>])
#
# A plug-in the programs load from their own folder: a MODULE library built into the
# staged program folder (build/Pictavo/[sub-folder]) and installed into the program's
# library folder (PREFIX/lib/pictavo/[sub-folder]). Template plug-ins use FOLDER Templet;
# a library loaded from beside the programs uses no FOLDER. At run time that folder is
# ProgramLibraryFolder() (app/program_files.h), never the folder of the executable.
function(pictavo_program_plugin target)
    cmake_parse_arguments(P "" "FOLDER" "" ${ARGN})
    set(stage ${PICTAVO_STAGE_DIR})
    set(install ${PICTAVO_INSTALL_LIBDIR})
    if(P_FOLDER)
        string(APPEND stage /${P_FOLDER})
        string(APPEND install /${P_FOLDER})
    endif()
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${stage} PICTAVO_INSTALLED ON)
    install(TARGETS ${target} LIBRARY DESTINATION ${install})
endfunction()

# The authoring library is loaded from beside the programs. Should its folder stage it
# without pictavo_program_plugin(), it is still installed into the library folder.
function(pictavo_install_staged_authoring)
    if(TARGET MyNewDA)
        get_target_property(installed MyNewDA PICTAVO_INSTALLED)
        if(NOT installed)
            install(TARGETS MyNewDA LIBRARY DESTINATION ${PICTAVO_INSTALL_LIBDIR})
        endif()
    endif()
endfunction()

# pictavo_program(<target>): one of the two programs, built into the staged program folder
# and installed into PREFIX/bin.
function(pictavo_program target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PICTAVO_STAGE_DIR})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# The template folder exists even before any template is installed, so an installed program
# is told apart from a bare folder (see app/program_files.h).
install(DIRECTORY DESTINATION ${PICTAVO_INSTALL_LIBDIR}/Templet)

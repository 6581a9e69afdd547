# Makes kestrova-windows-x64.zip and kestrova-setup-x64.exe in OUTPUT_DIR from the build in
# BUILD_DIR (cmake -P; see CMakeLists.txt beside this file for the variables).
set(stage ${OUTPUT_DIR}/Kestrova)
file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}
    COMMAND_ERROR_IS_FATAL ANY)

# Debugging information stays in the build; the delivered files are stripped (less than half
# the size).
file(GLOB_RECURSE binaries ${stage}/*.exe ${stage}/*.dll ${stage}/*.so)
foreach(binary IN LISTS binaries)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The uninstaller removes exactly the files it installed (the folder may have been chosen by
# the user and hold other files), and then the folders if they are empty.
file(GLOB_RECURSE files RELATIVE ${stage} ${stage}/*)
set(removal "")
set(folders "")
foreach(file IN LISTS files)
    string(REPLACE "/" "\\" windows_file ${file})
    string(APPEND removal "Delete \"$INSTDIR\\${windows_file}\"\n")
    get_filename_component(folder ${file} DIRECTORY)
    if(folder)
        list(APPEND folders ${folder})
    endif()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder ${folder})
    string(APPEND removal "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
file(WRITE ${OUTPUT_DIR}/installed_files.nsh ${removal})

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf kestrova-windows-x64.zip --format=zip Kestrova
    WORKING_DIRECTORY ${OUTPUT_DIR} COMMAND_ERROR_IS_FATAL ANY)

if(NOT EXISTS ${MAKENSIS})
    find_program(makensis_found ${MAKENSIS})
    if(NOT makensis_found)
        message(FATAL_ERROR "makensis (Debian's package nsis) is needed for the installer")
    endif()
endif()
execute_process(
    COMMAND ${MAKENSIS} -V2
        -DVERSION=${VERSION}
        -DBUILD_NUMBER=${BUILD_NUMBER}
        -DSTAGE=${stage}
        -DINSTALLED_FILES=${OUTPUT_DIR}/installed_files.nsh
        -DICON=${ICON}
        -DOUTFILE=${OUTPUT_DIR}/kestrova-setup-x64.exe
        ${INSTALLER_SCRIPT}
    COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Made ${OUTPUT_DIR}/kestrova-windows-x64.zip and kestrova-setup-x64.exe")

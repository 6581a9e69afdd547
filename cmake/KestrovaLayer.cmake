# kestrova_layer(<target>)
# Gives a layer library under app/ an include root that holds its own headers alone, under the
# name they are included by ("database/database_helper.h", "pedigree/pdf/text.h"): a folder of
# the build tree with a link to the layer's source folder. A layer, and whatever links it, then
# sees exactly the headers of the layers it links, so including a header of a layer above fails
# to compile instead of being noticed only when linking.
function(kestrova_layer target)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/app ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
    set(link ${root}/${name})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(IS_SYMLINK ${link})
        # A build folder kept while the clone moved still points at the old sources.
        file(READ_SYMLINK ${link} current)
        if(NOT current STREQUAL CMAKE_CURRENT_SOURCE_DIR)
            file(REMOVE ${link})
        endif()
    endif()
    if(NOT EXISTS ${link})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC RESULT failed)
        if(failed AND CMAKE_HOST_WIN32)
            # Symbolic links need the developer mode on Windows; a junction needs nothing.
            file(TO_NATIVE_PATH ${link} native_link)
            file(TO_NATIVE_PATH ${CMAKE_CURRENT_SOURCE_DIR} native_source)
            execute_process(COMMAND cmd /c mklink /J ${native_link} ${native_source}
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
        endif()
        if(failed)
            # The build still works; only the boundary is no longer checked by the compiler.
            message(WARNING "No link ${link} could be made (${failed}); ${target} shares the "
                "include root of every layer.")
            target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/app)
            return()
        endif()
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

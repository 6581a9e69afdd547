# kestrova_precompile_headers()
# Called once at the end of the top-level CMakeLists.txt. Most of our sources are small and each
# parses the same Qt and standard headers again, which costs more than the rest of its compile;
# a precompiled header of those cuts that to its loading. One precompiled header serves every
# target of the same kind, reused through REUSE_FROM, since a target of its own each would cost
# more than a test of one source saves.
#
# A target sees only what its links give it: the headers precompiled for it are those of the
# libraries it can already include (Qt Core alone for the storage layer, Widgets only where
# Widgets is linked, QCoro only where QCoro is), so a missing link or a layer's boundary still
# fails to compile. The kinds differ in those links and in whether the program's stricter string
# casts apply (tests and benchmarks leave them out, see tests/CMakeLists.txt).
#
# GCC uses a precompiled header only when the macros it depends on are defined alike; every
# target here compiles with -Winvalid-pch (CMake adds it) and warnings as errors, so a header
# that cannot be used stops the build instead of being parsed quietly. Qt Test's headers stay
# out: they read the test's own folders from its definitions.
option(KESTROVA_PRECOMPILED_HEADERS "Precompile the Qt and standard headers most sources include" ON)

set(KESTROVA_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# The headers of each kind, in the order a source includes them: Qt, then the standard library.
set(kestrova_pch_core_headers
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
    <QObject> <QPointer> <QString> <QStringList> <QTemporaryDir> <QVariant>
    <algorithm> <functional> <memory> <optional> <stdexcept> <string> <utility> <vector>)
set(kestrova_pch_qcoro_headers <QCoroTask>)
set(kestrova_pch_widgets_headers
    <QApplication> <QComboBox> <QHBoxLayout> <QImage> <QLabel> <QLineEdit> <QPainter>
    <QPushButton> <QScrollArea> <QVBoxLayout> <QWidget>)

# Whether <target>'s own links (PRIVATE and PUBLIC) reach <wanted>, through the usage requirements
# of what it links.
function(kestrova_pch_reaches target wanted result)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(seen "")
    set(queue "")
    if(links)
        list(APPEND queue ${links})
    endif()
    while(queue)
        list(POP_FRONT queue item)
        if(item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            list(APPEND queue ${aliased})
            continue()
        endif()
        if(item STREQUAL wanted)
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            # A static library's private links come as $<LINK_ONLY:...>: linked, not seen.
            list(FILTER interface EXCLUDE REGEX "^\\$<")
            list(APPEND queue ${interface})
        endif()
    endwhile()
    set(${result} FALSE PARENT_SCOPE)
endfunction()

function(kestrova_pch_targets directory result)
    get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
    get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        kestrova_pch_targets(${subdirectory} more)
        list(APPEND targets ${more})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(kestrova_precompile_headers)
    if(NOT KESTROVA_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    kestrova_pch_targets(${PROJECT_SOURCE_DIR} targets)
    set(kinds "")
    set(consumers "")
    foreach(kind IN ITEMS program test)
        foreach(libraries IN ITEMS core widgets core_qcoro widgets_qcoro)
            set(sources_of_${kind}_${libraries} 0)
        endforeach()
    endforeach()
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target MATCHES "^kestrova_pch_")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
        get_target_property(definitions ${target} COMPILE_DEFINITIONS)
        # C sources (libharu in the Windows build) have no such header; hidden visibility and
        # the Windows API's switches change how the headers are read.
        if(sources MATCHES "\\.c(;|$)" OR visibility
                OR definitions MATCHES "UNICODE|NOMINMAX|WIN32_LEAN_AND_MEAN|WINVER|_WIN32_WINNT")
            continue()
        endif()
        kestrova_pch_reaches(${target} Qt6::Core core)
        if(NOT core)
            continue()
        endif()
        get_target_property(directory ${target} SOURCE_DIR)
        get_directory_property(directory_definitions DIRECTORY ${directory} COMPILE_DEFINITIONS)
        if(QT_NO_CAST_FROM_ASCII IN_LIST directory_definitions)
            set(kind program)
        else()
            set(kind test)
        endif()
        kestrova_pch_reaches(${target} Qt6::Widgets widgets)
        kestrova_pch_reaches(${target} QCoro6::Core qcoro)
        if(widgets)
            string(APPEND kind _widgets)
        else()
            string(APPEND kind _core)
        endif()
        if(qcoro)
            string(APPEND kind _qcoro)
        endif()
        list(APPEND kinds ${kind})
        list(APPEND consumers "${target}|${kind}")
        set(compiled ${sources})
        list(FILTER compiled INCLUDE REGEX "\\.cpp$")
        list(LENGTH compiled count)
        # and the one source that holds the target's moc output
        math(EXPR sources_of_${kind} "${sources_of_${kind}} + ${count} + 1")
    endforeach()
    list(REMOVE_DUPLICATES kinds)
    # A header of its own costs about as much as parsing its headers in a dozen sources.
    foreach(kind IN LISTS kinds)
        if(sources_of_${kind} LESS 16)
            list(REMOVE_ITEM kinds ${kind})
        endif()
    endforeach()
    # The owners, one a kind: pch/CMakeLists.txt.
    set(kestrova_pch_kinds ${kinds})
    add_subdirectory(${KESTROVA_PCH_DIR} ${CMAKE_BINARY_DIR}/pch)
    foreach(consumer IN LISTS consumers)
        string(REPLACE "|" ";" consumer ${consumer})
        list(GET consumer 0 target)
        list(GET consumer 1 kind)
        if(NOT kind IN_LIST kinds)
            continue()
        endif()
        target_precompile_headers(${target} REUSE_FROM kestrova_pch_${kind})
        # A source compiled with options of its own (another optimisation level) reads its
        # headers itself: GCC 12 crashes on such a source with a header precompiled at -O1 under
        # the sanitizers.
        get_target_property(directory ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        foreach(source IN LISTS sources)
            if(NOT IS_ABSOLUTE ${source})
                set(source ${directory}/${source})
            endif()
            get_source_file_property(options ${source} DIRECTORY ${directory} COMPILE_OPTIONS)
            if(options)
                set_source_files_properties(${source} DIRECTORY ${directory}
                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endforeach()
    endforeach()
endfunction()

# Cross-builds the Windows programs (see CMakeLists.txt beside this file) as part of the Linux
# build. The inner build runs every time, so it follows changes to its sources.
include(ExternalProject)

set(KESTROVA_WINDOWS_BIN_DIR ${CMAKE_BINARY_DIR}/windows/bin CACHE INTERNAL
    "Where the cross-built Windows programs lie")

ExternalProject_Add(kestrova_windows
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/windows
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DKESTROVA_WARNINGS_AS_ERRORS=${KESTROVA_WARNINGS_AS_ERRORS}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 2
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS
        ${KESTROVA_WINDOWS_BIN_DIR}/kestrova.exe
        ${KESTROVA_WINDOWS_BIN_DIR}/file_selector_plugin.dll
        ${KESTROVA_WINDOWS_BIN_DIR}/test_engine.dll
        ${KESTROVA_WINDOWS_BIN_DIR}/incomplete_engine.dll
        ${KESTROVA_WINDOWS_BIN_DIR}/launcher.exe
        ${KESTROVA_WINDOWS_BIN_DIR}/resource_probe.exe)

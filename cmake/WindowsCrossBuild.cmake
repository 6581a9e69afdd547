# The Windows build, made from Linux as part of the Linux build: the whole project configured
# again with mingw-w64 and the Windows SDK's Qt (scripts/windows_sdk.sh unpacks it), in
# windows/. Its programs and tests run under wine in the Linux build's tests. The inner build
# runs every time, so it follows changes to its sources.
include(ExternalProject)

set(KESTROVA_WINDOWS_SDK /tmp/winsdk/prefix CACHE PATH
    "The Windows SDK's prefix (Qt for Windows and the libraries), unpacked by scripts/windows_sdk.sh")
set(qt_toolchain ${KESTROVA_WINDOWS_SDK}/lib/cmake/Qt6/qt.toolchain.cmake)
set(KESTROVA_WINDOWS_BIN_DIR ${CMAKE_BINARY_DIR}/windows/bin CACHE INTERNAL
    "Where the cross-built Windows programs lie")

if(NOT EXISTS ${qt_toolchain})
    # Building for Linux alone works without the SDK; whatever needs the Windows build stops
    # with this message.
    add_custom_target(kestrova_windows
        COMMAND ${CMAKE_COMMAND} -E echo
            "The Windows SDK is not unpacked at ${KESTROVA_WINDOWS_SDK}. Run scripts/windows_sdk.sh"
            "(it needs ../shared/windows-sdk beside the clone), or configure with"
            "-DKESTROVA_CROSS_BUILD_WINDOWS=OFF to build for Linux alone."
        COMMAND ${CMAKE_COMMAND} -E false)
    return()
endif()

# Host tools (moc, rcc, lrelease) are the Linux build's Qt of the same version.
get_filename_component(host_qt_cmake_dir ${Qt6_DIR}/.. ABSOLUTE)
set(windows_cache_args
    -DCMAKE_TOOLCHAIN_FILE=${qt_toolchain}
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=${host_qt_cmake_dir}
    # Without debugging information: it would only make the build slower and the delivery
    # larger.
    -DCMAKE_BUILD_TYPE=Release
    -DKESTROVA_WARNINGS_AS_ERRORS=${KESTROVA_WARNINGS_AS_ERRORS})

ExternalProject_Add(kestrova_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/windows
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS ${windows_cache_args}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD TRUE)

# The delivery (portable zip and installer), made on request: cmake --build build --target
# windows_package.
add_custom_target(windows_package
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/windows --target package_windows
    DEPENDS kestrova_windows
    USES_TERMINAL)

// The one source of a precompiled header's owner (CMakeLists.txt here); it holds nothing.

# cmake -DBUILD_DIR=… -DPROBE=<target> -DHEADER=<header> -DEXPECTED=compiles|missing -P …
# Builds one layer probe; "missing" passes only when the compiler stopped because it could not
# find that header, so a probe broken in any other way fails.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "^<|>$" "" file ${HEADER})
string(FIND "${output}" "${file}: No such file or directory" missing_at)
if(EXPECTED STREQUAL "compiles")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${HEADER} should be visible to this layer:\n${output}")
    endif()
elseif(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} should not be visible to this layer, but it compiled")
elseif(missing_at EQUAL -1)
    message(FATAL_ERROR "The probe failed for another reason than the missing ${HEADER}:\n"
        "${output}")
endif()

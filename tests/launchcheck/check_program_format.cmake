# Checks a shipped console tool for Windows (the check, the stamping tool):
# a console program that imports only system DLLs, so that it runs wherever
# a launcher runs. ALLOWED names the DLLs it may import (a regular
# expression of lower-case names without ".dll"); by default the check's.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ALLOWED)
    set(ALLOWED "kernel32|msvcrt|advapi32")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
if(NOT dump MATCHES "\nSubsystem[^\n]*\\(Windows CUI\\)")
    message(FATAL_ERROR "${PROGRAM}: not a console program")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import IN LISTS imports)
    string(TOLOWER "${import}" import)
    if(NOT import MATCHES "dll name: (${ALLOWED})\\.dll")
        message(FATAL_ERROR "${PROGRAM}: imports a non-system ${import}")
    endif()
endforeach()
message(STATUS "${PROGRAM}: ${imports}")

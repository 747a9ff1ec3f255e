# The bridge DLL's tables as the VM and a bare Windows see them: an image of
# the build's width, one export under the plain JNI name, imports from
# system DLLs only.
#   cmake -DOBJDUMP=... -DDLL=... -DFORMAT=pei-i386|pei-x86-64 -P check_dll_tables.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump -p ${DLL} failed")
endif()

if(NOT dump MATCHES "file format ${FORMAT}\n")
    message(FATAL_ERROR "not a ${FORMAT} image")
endif()

# Export names follow the "[Ordinal/Name Pointer] Table" heading.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
if(at LESS 0)
    message(FATAL_ERROR "no export table")
endif()
string(SUBSTRING "${dump}" ${at} -1 exports)
string(REGEX MATCH "Table\n(([ \t]*\\[ *[0-9]+\\] [^\n]*\n)*)" _ "${exports}")
string(REGEX MATCHALL "\\] [^\n]+" names "${CMAKE_MATCH_1}")
set(expected "] Java_org_tessal_pageloom2_ui_impl_actions_QuerySorvikAction_win32QuerySorvik")
if(NOT names STREQUAL expected)
    message(FATAL_ERROR "exports are [${names}], expected exactly [${expected}]")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" name "${import}")
    string(TOLOWER "${name}" name)
    if(NOT name MATCHES "^(kernel32|user32|msvcrt)\\.dll$")
        message(FATAL_ERROR "imports ${name}, not a system DLL of the bridge")
    endif()
endforeach()
message(STATUS "exports: ${names}; imports: ${imports}")

# Whether the values that give the Windows files the product's identity can
# be used: the texts of the version block, its version number and the
# manifest file; and the launchers' stack size and failure dialog. Each value is judged before the resource compiler sees
# anything, so that a bad one stops the build with one line naming it.
#
#   check_product_version(TEXT NUMBERS FAULT)
#   check_identity_text(NAME TEXT UNITS FAULT)
#   check_manifest_file(PATH FAULT)
#   check_stack_size(TEXT BITS BYTES FAULT)
#   check_failure_dialog(TEXT FAULT)
# leave FAULT empty for a usable value, and otherwise give the one line that
# names the variable and says what is wrong. check_product_version also hands
# back the four numbers, check_identity_text the text's UTF-16 code units (a
# list of four hex digits each), which is how the version block holds it.
#
# Run as a script (cmake -P), it judges the values the environment holds
# under the make variables' names, and stops at the first bad one. Given
# -DIDENTITY_CACHE=FILE, it then writes them into FILE, an initial cache for
# cmake -C, exactly: CMake's -D would strip a value's trailing blanks.

include(${CMAKE_CURRENT_LIST_DIR}/check_input_file.cmake)

# Longer texts help nobody in a Properties dialog, and the version block as
# a whole must stay below 64 KiB.
set(identity_text_capacity 1023)
# A relative manifest path is taken from the project's folder.
get_filename_component(identity_project_folder "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# One to four numbers from 0 to 65535, separated by dots. NUMBERS receives
# all four, the missing ones 0.
function(check_product_version text numbers fault)
    set(${fault} "" PARENT_SCOPE)
    set(${numbers} "" PARENT_SCOPE)
    set(refusal "PRODUCT_VERSION is not one to four numbers from 0 to 65535 separated by dots")
    if(NOT text MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
        set(${fault} "${refusal}" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "." ";" parts "${text}")
    set(result)
    foreach(part IN LISTS parts)
        # Leading zeros would read as octal to the resource compiler.
        string(REGEX REPLACE "^0+([0-9])" "\\1" part "${part}")
        string(LENGTH "${part}" digits)
        if(digits GREATER 5 OR part GREATER 65535)
            set(${fault} "${refusal}" PARENT_SCOPE)
            return()
        endif()
        list(APPEND result ${part})
    endforeach()
    list(LENGTH result count)
    while(count LESS 4)
        list(APPEND result 0)
        math(EXPR count "${count} + 1")
    endwhile()
    set(${numbers} "${result}" PARENT_SCOPE)
endfunction()

# The launchers' stack reserve, which the first thread, where main runs,
# gets on Windows, judged by pe/stack_size.cpp, launchstamp's own rule:
# digits, then k or m, from 64k to 1024m, at most 1016m for a launcher of
# BITS 32. BYTES receives the size in bytes.
function(check_stack_size text bits bytes fault)
    set(${fault} "" PARENT_SCOPE)
    set(${bytes} "" PARENT_SCOPE)
    identity_judge_tool(stack_size "pe/stack_size.cpp;pe/stack_size_main.cpp" "pe/stack_size.h"
        tool tool_fault)
    if(tool_fault)
        set(${fault} "STACK_SIZE cannot be judged: ${tool_fault}" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND "${tool}" "${text}" "${bits}" RESULT_VARIABLE status
        OUTPUT_VARIABLE answer ERROR_QUIET)
    if(status EQUAL 0)
        set(${bytes} "${answer}" PARENT_SCOPE)
    elseif(status EQUAL 1)
        set(${fault} "STACK_SIZE ${answer}" PARENT_SCOPE)
    else()
        set(${fault} "STACK_SIZE cannot be judged: its judge did not run" PARENT_SCOPE)
    endif()
endfunction()

# Whether the windowed launcher shows a failure in a message box when its
# output goes nowhere: 0 for never, 1 for yes; empty leaves the program's
# own setting, which is yes.
function(check_failure_dialog text fault)
    set(${fault} "" PARENT_SCOPE)
    if(NOT text MATCHES "^[01]?$")
        set(${fault} "FAILURE_DIALOG is neither 0 nor 1" PARENT_SCOPE)
    endif()
endfunction()

# The value of byte AT of a hex text.
macro(identity_byte hex at out)
    math(EXPR identity_position "(${at}) * 2")
    string(SUBSTRING "${hex}" ${identity_position} 2 identity_pair)
    math(EXPR ${out} "0x${identity_pair}")
endmacro()

# Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF; and
# no control characters, which no dialog shows.
function(check_identity_text name text units fault)
    set(${fault} "" PARENT_SCOPE)
    set(${units} "" PARENT_SCOPE)
    string(LENGTH "${text}" size)
    if(size GREATER identity_text_capacity)
        set(${fault} "${name} is not usable text: ${size} bytes, at most ${identity_text_capacity}" PARENT_SCOPE)
        return()
    endif()
    string(HEX "${text}" hex)
    set(result)
    set(at 0)
    while(at LESS size)
        math(EXPR number "${at} + 1")
        set(not_utf8 "${name} is not usable text: byte ${number} is not UTF-8")
        identity_byte("${hex}" ${at} lead)
        if(lead LESS 0x80)
            set(length 1)
            set(code ${lead})
            set(least 0)
        elseif(lead GREATER_EQUAL 0xC2 AND lead LESS 0xE0)
            set(length 2)
            math(EXPR code "${lead} & 0x1F")
            set(least 0x80)
        elseif(lead GREATER_EQUAL 0xE0 AND lead LESS 0xF0)
            set(length 3)
            math(EXPR code "${lead} & 0x0F")
            set(least 0x800)
        elseif(lead GREATER_EQUAL 0xF0 AND lead LESS 0xF5)
            set(length 4)
            math(EXPR code "${lead} & 0x07")
            set(least 0x10000)
        else()
            set(${fault} "${not_utf8}" PARENT_SCOPE)
            return()
        endif()
        math(EXPR end "${at} + ${length}")
        if(end GREATER size)
            set(${fault} "${not_utf8}" PARENT_SCOPE)
            return()
        endif()
        math(EXPR next "${at} + 1")
        while(next LESS end)
            identity_byte("${hex}" ${next} trail)
            if(trail LESS 0x80 OR trail GREATER_EQUAL 0xC0)
                set(${fault} "${not_utf8}" PARENT_SCOPE)
                return()
            endif()
            math(EXPR code "(${code} << 6) | (${trail} & 0x3F)")
            math(EXPR next "${next} + 1")
        endwhile()
        if(code LESS least OR code GREATER 0x10FFFF OR (code GREATER_EQUAL 0xD800 AND code LESS 0xE000))
            set(${fault} "${not_utf8}" PARENT_SCOPE)
            return()
        endif()
        if(code LESS 0x20 OR (code GREATER_EQUAL 0x7F AND code LESS 0xA0))
            set(${fault} "${name} is not usable text: byte ${number} is a control character" PARENT_SCOPE)
            return()
        endif()
        if(code LESS 0x10000)
            math(EXPR unit "${code}" OUTPUT_FORMAT HEXADECIMAL)
            list(APPEND result ${unit})
        else()
            math(EXPR high "0xD800 + ((${code} - 0x10000) >> 10)" OUTPUT_FORMAT HEXADECIMAL)
            math(EXPR low "0xDC00 + ((${code} - 0x10000) & 0x3FF)" OUTPUT_FORMAT HEXADECIMAL)
            list(APPEND result ${high} ${low})
        endif()
        set(at ${end})
    endwhile()
    # Four hex digits each, as the resource compiler's \x escape takes them.
    set(padded)
    foreach(unit IN LISTS result)
        string(SUBSTRING "${unit}" 2 -1 digits)
        string(PREPEND digits "000")
        string(LENGTH "${digits}" width)
        math(EXPR from "${width} - 4")
        string(SUBSTRING "${digits}" ${from} 4 digits)
        list(APPEND padded ${digits})
    endforeach()
    set(${units} "${padded}" PARENT_SCOPE)
endfunction()

# A judge of the build's values from the tools' own sources (SOURCES and
# HEADERS relative to the project's folder), compiled for the build machine
# on first use and again when its sources change, so that the build and
# launchstamp take and refuse the same values with the same line.
function(identity_judge_tool name sources headers tool fault)
    set(${fault} "" PARENT_SCOPE)
    set(folder "${identity_project_folder}/build/${name}-check")
    set(program "${folder}/${name}")
    list(TRANSFORM sources PREPEND "${identity_project_folder}/")
    list(TRANSFORM headers PREPEND "${identity_project_folder}/")
    set(current TRUE)
    foreach(source IN LISTS sources headers)
        if(NOT EXISTS "${program}" OR "${source}" IS_NEWER_THAN "${program}")
            set(current FALSE)
        endif()
    endforeach()
    if(NOT current)
        find_program(IDENTITY_HOST_CXX NAMES g++ c++)
        if(NOT IDENTITY_HOST_CXX)
            set(${fault} "no C++ compiler for the build machine (g++) to build its check" PARENT_SCOPE)
            return()
        endif()
        file(MAKE_DIRECTORY "${folder}")
        # Written aside and renamed, so that builds checking at once never
        # run a half-written program.
        string(RANDOM LENGTH 12 tag)
        execute_process(COMMAND "${IDENTITY_HOST_CXX}" -std=c++17 -O2 -fno-exceptions -fno-rtti
                -Wall -Wextra -Werror ${sources} -o "${program}.${tag}"
            RESULT_VARIABLE status ERROR_VARIABLE complaint OUTPUT_QUIET)
        if(NOT status EQUAL 0)
            file(REMOVE "${program}.${tag}")
            set(${fault} "its check does not build: ${complaint}" PARENT_SCOPE)
            return()
        endif()
        file(RENAME "${program}.${tag}" "${program}")
    endif()
    set(${tool} "${program}" PARENT_SCOPE)
endfunction()

# The judge of manifests, pe/manifest_check.cpp.
function(identity_manifest_tool tool fault)
    identity_judge_tool(manifest "pe/manifest_check.cpp;pe/manifest_check_main.cpp"
        "pe/manifest_check.h" program judge_fault)
    if(judge_fault)
        string(REPLACE "its check" "the manifest's check" judge_fault "${judge_fault}")
        set(${fault} "${judge_fault}" PARENT_SCOPE)
    else()
        set(${fault} "" PARENT_SCOPE)
        set(${tool} "${program}" PARENT_SCOPE)
    endif()
endfunction()

# A manifest Windows' side-by-side parser takes (pe/manifest_check.h says
# what that is). Windows refuses to start a program whose manifest it
# cannot parse, so this is worth stopping the build for.
function(check_manifest_file path fault)
    set(${fault} "" PARENT_SCOPE)
    set(prefix "MANIFEST file ${path} is not a usable manifest")
    check_input_file("${path}" input_fault)
    if(input_fault)
        set(${fault} "${prefix}: ${input_fault}" PARENT_SCOPE)
        return()
    endif()
    # The stamping tool's buffer (manifestMaxSize).
    file(SIZE "${path}" size)
    if(size GREATER_EQUAL 262144)
        set(${fault} "${prefix}: 262144 bytes or more, at most 262143" PARENT_SCOPE)
        return()
    endif()
    identity_manifest_tool(tool tool_fault)
    if(tool_fault)
        set(${fault} "${prefix}: ${tool_fault}" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND "${tool}" "${path}" RESULT_VARIABLE status OUTPUT_VARIABLE reason
        ERROR_QUIET)
    if(status EQUAL 1)
        set(${fault} "${prefix}: ${reason}" PARENT_SCOPE)
    elseif(NOT status EQUAL 0)
        set(${fault} "${prefix}: it cannot be read" PARENT_SCOPE)
    endif()
endfunction()

# The manifest's path as the build takes it: relative to the project's folder.
function(identity_manifest_path path out)
    get_filename_component(absolute "${path}" ABSOLUTE BASE_DIR "${identity_project_folder}")
    set(${out} "${absolute}" PARENT_SCOPE)
endfunction()

# The first fault among the values given, each under its make variable's name.
function(check_product_identity product_name product_version company_name
         file_description copyright manifest fault)
    set(${fault} "" PARENT_SCOPE)
    if(NOT product_version STREQUAL "")
        check_product_version("${product_version}" numbers version_fault)
        if(version_fault)
            set(${fault} "${version_fault}" PARENT_SCOPE)
            return()
        endif()
    endif()
    foreach(entry IN ITEMS "PRODUCT_NAME|product_name" "COMPANY_NAME|company_name"
                           "FILE_DESCRIPTION|file_description" "COPYRIGHT|copyright")
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 name)
        list(GET entry 1 argument)
        check_identity_text(${name} "${${argument}}" units text_fault)
        if(text_fault)
            set(${fault} "${text_fault}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    if(NOT manifest STREQUAL "")
        identity_manifest_path("${manifest}" manifest_path)
        check_manifest_file("${manifest_path}" manifest_fault)
        set(${fault} "${manifest_fault}" PARENT_SCOPE)
    endif()
endfunction()

# A bracket argument holding TEXT as it stands: its closing bracket may
# appear neither inside TEXT nor begin at TEXT's end.
function(identity_bracket text out)
    set(equals "")
    while("${text}]" MATCHES "]${equals}]")
        string(APPEND equals "=")
    endwhile()
    set(${out} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    check_product_identity("$ENV{PRODUCT_NAME}" "$ENV{PRODUCT_VERSION}" "$ENV{COMPANY_NAME}"
        "$ENV{FILE_DESCRIPTION}" "$ENV{COPYRIGHT}" "$ENV{MANIFEST}" fault)
    if(NOT fault AND NOT "$ENV{STACK_SIZE}" STREQUAL "")
        # make dist builds the 32-bit launchers too.
        check_stack_size("$ENV{STACK_SIZE}" 32 bytes fault)
    endif()
    if(NOT fault)
        check_failure_dialog("$ENV{FAILURE_DIALOG}" fault)
    endif()
    if(fault)
        # The leading blank keeps CMake from wrapping the line.
        message(FATAL_ERROR " ${fault}")
    endif()
    if(IDENTITY_CACHE)
        set(cache "# The Windows files' identity as make was given it, written by check_identity.cmake.\n")
        foreach(name IN ITEMS PRODUCT_NAME PRODUCT_VERSION COMPANY_NAME FILE_DESCRIPTION COPYRIGHT MANIFEST
                              STACK_SIZE FAILURE_DIALOG)
            set(value "$ENV{${name}}")
            set(type STRING)
            if(name STREQUAL MANIFEST)
                set(type FILEPATH)
                if(NOT value STREQUAL "")
                    identity_manifest_path("${value}" value)
                endif()
            endif()
            identity_bracket("${value}" value)
            string(APPEND cache "set(LAUNCHER_${name} ${value} CACHE ${type} \"\" FORCE)\n")
        endforeach()
        file(WRITE "${IDENTITY_CACHE}" "${cache}")
    endif()
endif()

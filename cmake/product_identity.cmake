# The product's identity on Windows, each part opt-in at build time: a
# version block in both launchers and the bridge DLL, and a manifest in both
# launchers. Without any of these values the files carry neither resource.
#
#   add_version_block(TARGET FILE_NAME FILE_TYPE)
#   add_launcher_manifest(TARGET)
# add the resources to a target when the values ask for them.
include(${CMAKE_CURRENT_LIST_DIR}/check_identity.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/version_resource.cmake)

set(LAUNCHER_PRODUCT_NAME "" CACHE STRING "Product name of the Windows files' version block")
set(LAUNCHER_PRODUCT_VERSION "" CACHE STRING
    "Version of the Windows files: one to four numbers from 0 to 65535 separated by dots")
set(LAUNCHER_COMPANY_NAME "" CACHE STRING "Company name of the Windows files' version block")
set(LAUNCHER_FILE_DESCRIPTION "" CACHE STRING
    "File description of the Windows files' version block (the product name when empty)")
set(LAUNCHER_COPYRIGHT "" CACHE STRING "Copyright of the Windows files' version block")
set(LAUNCHER_MANIFEST "" CACHE FILEPATH "Manifest file for the Windows launchers; empty for none")
set(LAUNCHER_STACK_SIZE "" CACHE STRING
    "Stack reserve of the Windows launchers, 64k to 1024m (the stack main runs on); empty for the linker's default")
set(LAUNCHER_FAILURE_DIALOG "" CACHE STRING
    "1: the windowed Windows launcher shows its failure in a message box when its output goes nowhere")

if(NOT WIN32)
    return()
endif()

# A bad value stops here, before the resource compiler could misread it.
check_product_identity("${LAUNCHER_PRODUCT_NAME}" "${LAUNCHER_PRODUCT_VERSION}"
    "${LAUNCHER_COMPANY_NAME}" "${LAUNCHER_FILE_DESCRIPTION}" "${LAUNCHER_COPYRIGHT}"
    "${LAUNCHER_MANIFEST}" identity_fault)
if(identity_fault)
    # The leading blank keeps CMake from wrapping the line.
    message(FATAL_ERROR " ${identity_fault}")
endif()
set(launcher_stack_bytes "")
if(NOT LAUNCHER_STACK_SIZE STREQUAL "")
    check_stack_size("${LAUNCHER_STACK_SIZE}" launcher_stack_bytes identity_fault)
endif()
if(NOT identity_fault)
    check_failure_dialog("${LAUNCHER_FAILURE_DIALOG}" identity_fault)
endif()
if(identity_fault)
    message(FATAL_ERROR " ${identity_fault}")
endif()

set(version_block_texts)
set(version_block_wanted OFF)
if(NOT "${LAUNCHER_PRODUCT_NAME}${LAUNCHER_PRODUCT_VERSION}${LAUNCHER_COMPANY_NAME}${LAUNCHER_FILE_DESCRIPTION}${LAUNCHER_COPYRIGHT}" STREQUAL "")
    set(version_block_wanted ON)
    set(version_text "${LAUNCHER_PRODUCT_VERSION}")
    if(version_text STREQUAL "")
        set(version_text 0.0.0.0)
    endif()
    check_product_version("${version_text}" version_block_numbers fault)
    # Task Manager lists a process by its file description.
    set(description "${LAUNCHER_FILE_DESCRIPTION}")
    if(description STREQUAL "")
        set(description "${LAUNCHER_PRODUCT_NAME}")
    endif()
    foreach(entry IN ITEMS "CompanyName|LAUNCHER_COMPANY_NAME" "FileDescription|description"
                           "FileVersion|version_text" "LegalCopyright|LAUNCHER_COPYRIGHT"
                           "ProductName|LAUNCHER_PRODUCT_NAME" "ProductVersion|version_text")
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 key)
        list(GET entry 1 variable)
        check_identity_text(${key} "${${variable}}" units fault)
        string(REPLACE ";" "," units "${units}")
        list(APPEND version_block_texts "${key}=${units}")
    endforeach()
endif()

function(add_version_block target file_name file_type)
    if(NOT version_block_wanted)
        return()
    endif()
    set(script "${CMAKE_CURRENT_BINARY_DIR}/resources/${target}_version.rc")
    write_version_resource("${script}" "${file_name}" ${file_type}
        "${version_block_numbers}" "${version_block_texts}")
    target_sources(${target} PRIVATE "${script}")
endfunction()

if(LAUNCHER_MANIFEST)
    identity_manifest_path("${LAUNCHER_MANIFEST}" manifest_path)
    # Copied byte for byte into the build tree: a change to the file re-runs
    # the check above before anything is rebuilt.
    configure_file("${manifest_path}" "${CMAKE_BINARY_DIR}/resources/launcher.manifest" COPYONLY)
    file(WRITE "${CMAKE_BINARY_DIR}/resources/manifest.rc.new"
        "// The launchers' manifest: type 24 (RT_MANIFEST), id 1, as Windows reads a program's.\n"
        "LANGUAGE 0x09, 0x01\n"
        "1 24 \"launcher.manifest\"\n")
    configure_file("${CMAKE_BINARY_DIR}/resources/manifest.rc.new"
        "${CMAKE_BINARY_DIR}/resources/manifest.rc" COPYONLY)
endif()

function(add_launcher_manifest target)
    if(NOT LAUNCHER_MANIFEST)
        return()
    endif()
    set(script "${CMAKE_BINARY_DIR}/resources/manifest.rc")
    # Source properties belong to the directory of the target that uses them.
    set_source_files_properties("${script}" PROPERTIES
        OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/resources/launcher.manifest")
    target_sources(${target} PRIVATE "${script}")
endfunction()

# The stack reserve of a launcher program, in bytes: the build's own
# (STACK_SIZE) when BYTES is empty; nothing when neither is given.
function(add_launcher_stack_size target bytes)
    if(NOT bytes)
        set(bytes "${launcher_stack_bytes}")
    endif()
    if(bytes)
        target_link_options(${target} PRIVATE "-Wl,--stack,${bytes}")
    endif()
endfunction()

# A header naming the failure dialog's title: the file description, else the
# product name, as UTF-16 code units; empty when neither is given, and the
# program then takes its own file name.
function(write_dialog_title header)
    set(title "${LAUNCHER_FILE_DESCRIPTION}")
    if(title STREQUAL "")
        set(title "${LAUNCHER_PRODUCT_NAME}")
    endif()
    check_identity_text(FILE_DESCRIPTION "${title}" units fault)
    set(initialiser "")
    foreach(unit IN LISTS units)
        string(APPEND initialiser "0x${unit}, ")
    endforeach()
    file(WRITE "${header}.new" "// The failure dialog's title, written by the build.
#pragma once
constexpr wchar_t failureDialogTitle[] = {${initialiser}0};
")
    configure_file("${header}.new" "${header}" COPYONLY)
endfunction()

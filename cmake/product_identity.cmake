# The product's identity on Windows, each part opt-in at build time: an icon
# of the application's own in both launchers, a version block in both
# launchers and the bridge DLL, and a manifest in both launchers. Without
# any of these values the files are the default build's: the project's icon
# and neither resource.
#
# One resource writer for both roads: each file is linked as the default
# build links it, then stamped by launchstamp, compiled for the build
# machine from the same sources, with the values given. So the build's file
# and the one the tool makes from the default file are the same bytes.
#
#   add_identity_stamp(TARGET KIND [ICON FILE] [EXTRA OPTIONS])
# stamps a target after each link when a value asks for it; KIND is
# "launcher" (takes the manifest and the stack size) or "library"; EXTRA
# is more of the tool's options, each word as the shell reads it.
# The launchers' settings (STACK_SIZE, FAILURE_DIALOG) are stamps as well,
# so make dist and launchstamp give the same bytes for them too.
include(${CMAKE_CURRENT_LIST_DIR}/check_identity.cmake)

set(LAUNCHER_PRODUCT_NAME "" CACHE STRING "Product name of the Windows files' version block")
set(LAUNCHER_PRODUCT_VERSION "" CACHE STRING
    "Version of the Windows files: one to four numbers from 0 to 65535 separated by dots")
set(LAUNCHER_COMPANY_NAME "" CACHE STRING "Company name of the Windows files' version block")
set(LAUNCHER_FILE_DESCRIPTION "" CACHE STRING
    "File description of the Windows files' version block (the product name when empty)")
set(LAUNCHER_COPYRIGHT "" CACHE STRING "Copyright of the Windows files' version block")
set(LAUNCHER_MANIFEST "" CACHE FILEPATH "Manifest file for the Windows launchers; empty for none")
set(LAUNCHER_STACK_SIZE "" CACHE STRING
    "Stack reserve of the Windows launchers, 64k to 1024m, at most 1016m at 32 bits (the stack main runs on); empty for the linker's default")
set(LAUNCHER_FAILURE_DIALOG "" CACHE STRING
    "0: the windowed Windows launcher never shows its failure in a message box; 1 or empty: it does when its output goes nowhere")

if(NOT WIN32)
    return()
endif()

# A bad value stops here, before anything is compiled.
check_product_identity("${LAUNCHER_PRODUCT_NAME}" "${LAUNCHER_PRODUCT_VERSION}"
    "${LAUNCHER_COMPANY_NAME}" "${LAUNCHER_FILE_DESCRIPTION}" "${LAUNCHER_COPYRIGHT}"
    "${LAUNCHER_MANIFEST}" identity_fault)
if(identity_fault)
    # The leading blank keeps CMake from wrapping the line.
    message(FATAL_ERROR " ${identity_fault}")
endif()
set(launcher_stack_bytes "")
if(NOT LAUNCHER_STACK_SIZE STREQUAL "")
    math(EXPR identity_bits "${CMAKE_SIZEOF_VOID_P} * 8")
    check_stack_size("${LAUNCHER_STACK_SIZE}" ${identity_bits} launcher_stack_bytes identity_fault)
endif()
if(NOT identity_fault)
    check_failure_dialog("${LAUNCHER_FAILURE_DIALOG}" identity_fault)
endif()
if(identity_fault)
    message(FATAL_ERROR " ${identity_fault}")
endif()

# The values as the tool's options, each a single-quoted shell word.
function(identity_shell_word text out)
    string(REPLACE "'" "'\\''" text "${text}")
    set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

set(identity_options "")
foreach(entry IN ITEMS "--product-name|LAUNCHER_PRODUCT_NAME" "--product-version|LAUNCHER_PRODUCT_VERSION"
                       "--company-name|LAUNCHER_COMPANY_NAME" "--file-description|LAUNCHER_FILE_DESCRIPTION"
                       "--copyright|LAUNCHER_COPYRIGHT")
    string(FIND "${entry}" "|" split)
    string(SUBSTRING "${entry}" 0 ${split} option)
    math(EXPR split "${split} + 1")
    string(SUBSTRING "${entry}" ${split} -1 variable)
    if(NOT "${${variable}}" STREQUAL "")
        identity_shell_word("${${variable}}" word)
        string(APPEND identity_options " ${option} ${word}")
    endif()
endforeach()
set(identity_manifest_file "")
if(LAUNCHER_MANIFEST)
    identity_manifest_path("${LAUNCHER_MANIFEST}" identity_manifest_file)
    # An edited manifest is judged again before anything is stamped.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${identity_manifest_file}")
endif()

# The tool for the build machine, compiled once the first stamp needs it.
set(identity_host_tool "${CMAKE_BINARY_DIR}/host/launchstamp")
function(identity_host_rule)
    if(TARGET launchstamp_host)
        return()
    endif()
    find_program(LAUNCHER_HOST_CXX NAMES g++ c++ REQUIRED)
    include(${PROJECT_SOURCE_DIR}/launchstamp/sources.cmake)
    set(sources)
    foreach(file IN LISTS launchstamp_pe_sources)
        list(APPEND sources "${PROJECT_SOURCE_DIR}/${file}")
    endforeach()
    foreach(file IN LISTS launchstamp_sources launchstamp_posix_sources)
        list(APPEND sources "${PROJECT_SOURCE_DIR}/launchstamp/${file}")
    endforeach()
    file(GLOB headers "${PROJECT_SOURCE_DIR}/pe/*.h" "${PROJECT_SOURCE_DIR}/launchstamp/*.h")
    add_custom_command(OUTPUT "${identity_host_tool}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/host"
        COMMAND "${LAUNCHER_HOST_CXX}" -std=c++17 -O2 -fno-exceptions -fno-rtti
                -Wall -Wextra -Werror "-DLAUNCHER_PROJECT_VERSION=\"${LAUNCHER_PROJECT_VERSION}\""
                "-I${PROJECT_SOURCE_DIR}/pe" "-I${PROJECT_SOURCE_DIR}/launchstamp"
                ${sources} -o "${identity_host_tool}"
        DEPENDS ${sources} ${headers} "${PROJECT_SOURCE_DIR}/VERSION"
        COMMENT "Building launchstamp for the build machine"
        VERBATIM)
    add_custom_target(launchstamp_host DEPENDS "${identity_host_tool}")
endfunction()

function(add_identity_stamp target kind)
    cmake_parse_arguments(PARSE_ARGV 2 stamp "" "ICON;EXTRA" "")
    set(options "${identity_options}")
    set(inputs)
    if(stamp_ICON)
        identity_shell_word("${stamp_ICON}" word)
        string(PREPEND options " --icon ${word}")
        list(APPEND inputs "${stamp_ICON}")
    endif()
    if(kind STREQUAL "launcher" AND identity_manifest_file)
        identity_shell_word("${identity_manifest_file}" word)
        string(APPEND options " --manifest ${word}")
        list(APPEND inputs "${identity_manifest_file}")
    endif()
    if(kind STREQUAL "launcher" AND NOT LAUNCHER_STACK_SIZE STREQUAL "")
        identity_shell_word("${LAUNCHER_STACK_SIZE}" word)
        string(APPEND options " --stack-size ${word}")
    endif()
    string(APPEND options "${stamp_EXTRA}")
    add_stamp_step(${target} "${options}" "${inputs}")
endfunction()

# Stamps a target after each link with the tool's OPTIONS (nothing when
# empty); INPUTS are the files they name.
function(add_stamp_step target options inputs)
    if(options STREQUAL "")
        return()
    endif()
    identity_host_rule()
    # The linked file moves aside and the stamped one takes its name: a
    # stamp that fails leaves no file, so the next build links again.
    set(script "${CMAKE_CURRENT_BINARY_DIR}/stamp/${target}.sh")
    set(content "# Stamps ${target} with the product's identity, written by the build.
set -e
mkdir -p \"$(dirname \"$2\")\"
mv -f \"$1\" \"$2\"
exec \"$3\" \"$2\" \"$1\"${options}
")
    # Written beside, then copied only when it changed.
    file(WRITE "${script}.new" "${content}")
    configure_file("${script}.new" "${script}" COPYONLY)
    # The command names the script's digest, so new values stamp again.
    string(SHA256 digest "${content}")
    add_dependencies(${target} launchstamp_host)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${identity_host_tool}" ${inputs})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND sh "${script}" "$<TARGET_FILE:${target}>"
                "${CMAKE_CURRENT_BINARY_DIR}/unstamped/$<TARGET_FILE_NAME:${target}>"
                "${identity_host_tool}" ${digest}
        VERBATIM)
endfunction()

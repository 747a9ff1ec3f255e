# The resource script of one Windows file's version block: the numeric file
# and product version and a US-English Unicode string table.
#
#   write_version_resource(SCRIPT FILE_NAME FILE_TYPE NUMBERS TEXTS)
# FILE_NAME is the file's own name (OriginalFilename; InternalName is it
# without its extension), FILE_TYPE 1 for a program, 2 for a library,
# NUMBERS the four version numbers. TEXTS is a list of KEY=UNITS, UNITS the
# value's UTF-16 code units joined by "," (check_identity_text's, for every
# key but the two that name the file).
#
# Every character of every value is written as a \x escape of its code unit,
# so that no quote, backslash or percent sign in a value can ever be read as
# resource-compiler syntax, and no code page comes between the UTF-8 the
# value arrived in and the UTF-16 the block holds.

# A wide string literal holding exactly the code units given (blank-free hex).
function(version_resource_literal units out)
    set(literal "L\"")
    foreach(unit IN LISTS units)
        string(APPEND literal "\\x${unit}")
    endforeach()
    set(${out} "${literal}\"" PARENT_SCOPE)
endfunction()

# The code units of plain ASCII text, which a file name here always is.
function(version_resource_ascii_units text out)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "00\\1;" units "${hex}")
    string(REGEX REPLACE ";$" "" units "${units}")
    set(${out} "${units}" PARENT_SCOPE)
endfunction()

function(write_version_resource script file_name file_type numbers texts)
    string(REPLACE ";" "," version "${numbers}")
    get_filename_component(internal_name "${file_name}" NAME_WE)
    version_resource_ascii_units("${file_name}" original_units)
    version_resource_ascii_units("${internal_name}" internal_units)
    string(REPLACE ";" "," original_units "${original_units}")
    string(REPLACE ";" "," internal_units "${internal_units}")
    list(APPEND texts "InternalName=${internal_units}" "OriginalFilename=${original_units}")
    list(SORT texts)

    set(values "")
    foreach(entry IN LISTS texts)
        string(FIND "${entry}" "=" split)
        string(SUBSTRING "${entry}" 0 ${split} key)
        math(EXPR split "${split} + 1")
        string(SUBSTRING "${entry}" ${split} -1 units)
        string(REPLACE "," ";" units "${units}")
        version_resource_literal("${units}" literal)
        string(APPEND values "            VALUE \"${key}\", ${literal}\n")
    endforeach()

    # VOS_NT_WINDOWS32, no flags; 0x409 1200: US English, UTF-16.
    # Written beside, then copied only when it changed: an unchanged block
    # is not compiled again at every configuration.
    file(WRITE "${script}.new" "// The version block of ${file_name}, written by the build.
LANGUAGE 0x09, 0x01
1 VERSIONINFO
FILEVERSION ${version}
PRODUCTVERSION ${version}
FILEFLAGSMASK 0x3f
FILEFLAGS 0x0
FILEOS 0x40004
FILETYPE ${file_type}
FILESUBTYPE 0x0
BEGIN
    BLOCK \"StringFileInfo\"
    BEGIN
        BLOCK \"040904B0\"
        BEGIN
${values}        END
    END
    BLOCK \"VarFileInfo\"
    BEGIN
        VALUE \"Translation\", 0x409, 1200
    END
END
")
    configure_file("${script}.new" "${script}" COPYONLY)
endfunction()

# Whether a file given to the build is there to be read at all: no folder,
# not missing, not empty. The checks of the icon and the manifest start here.
#
#   check_input_file(PATH REASON)
# leaves REASON empty for a file with something in it, and otherwise says
# in a few words what is wrong.
function(check_input_file path reason)
    set(${reason} "" PARENT_SCOPE)
    if(IS_DIRECTORY "${path}")
        set(${reason} "it is a folder" PARENT_SCOPE)
    elseif(NOT EXISTS "${path}")
        set(${reason} "no such file" PARENT_SCOPE)
    else()
        file(SIZE "${path}" size)
        if(size EQUAL 0)
            set(${reason} "the file is empty" PARENT_SCOPE)
        endif()
    endif()
endfunction()

# The tool's sources, relative to the project's folder: the target above and
# the build machine's copy in cmake/product_identity.cmake both take them.
set(launchstamp_pe_sources
    pe/identity_text.cpp pe/icon_file.cpp pe/manifest_check.cpp pe/version_block.cpp
    pe/byte_source.cpp pe/pe_headers.cpp pe/resource_directory.cpp pe/resource_tree.cpp
    pe/pe_checksum.cpp pe/pe_stamp.cpp pe/stack_size.cpp)
set(launchstamp_sources
    stamp_run.cpp stamp_command.cpp)
set(launchstamp_posix_sources stamp_files_posix.cpp stamp_main_posix.cpp)
set(launchstamp_win32_sources stamp_files_win32.cpp stamp_main_win32.cpp)

# Cross build for 64-bit Windows, tested in the 64-bit Wine rig.
set(MINGW_ARCH x86_64)
set(MINGW_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Cross build for 32-bit Windows, tested in the 32-bit Wine rig.
set(MINGW_ARCH i686)
set(MINGW_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

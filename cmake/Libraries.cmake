find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SYSTEM REQUIRED
    fmt icu-uc icu-i18n libpcre2-8 libxml-2.0 libzip zlib libcrypto libcurl libsecret-1
    sdl2 SDL2_image glesv2 egl freetype2 bullet openal)
# The media library is loaded when a sound or video first needs it (platform/media/MediaLibrary.cpp), so only
# its headers are used here: linked, it would add over a hundred libraries to every start of the program.
pkg_check_modules(MEDIA REQUIRED libavformat libavcodec libavutil libswresample libswscale)
pkg_check_modules(TESTING REQUIRED gtest gmock benchmark cpp-httplib)

# Every source sees the same flags, so that one precompiled header serves the whole program.
# scripts/check-layers keeps each library behind the module that uses it.
include_directories(SYSTEM ${SYSTEM_INCLUDE_DIRS} ${MEDIA_INCLUDE_DIRS} /usr/include/recastnavigation)
set(SYSTEM_LIBRARIES ${SYSTEM_LIBRARIES} tinygltf Recast Detour Threads::Threads ${CMAKE_DL_LIBS})

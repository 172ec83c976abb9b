find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SYSTEM REQUIRED
    fmt icu-uc icu-i18n libpcre2-8 libxml-2.0 libzip zlib libcrypto
    sdl2 SDL2_image libpng glesv2 egl freetype2 bullet openal)
# Loaded when first used: the media library when a sound or video needs it (platform/media/MediaLibrary.cpp),
# the transfer library for the first network transfer (net/http/TransferLibrary.cpp), the keyring's library
# when a run first uses the keyring (platform/system/CredentialStore.cpp). Only their headers are used here:
# linked, they would add some 130 libraries to every start of the program.
pkg_check_modules(LOADED REQUIRED libavformat libavcodec libavutil libswresample libswscale libcurl libsecret-1)
pkg_check_modules(TESTING REQUIRED gtest gmock benchmark cpp-httplib)

# Every source sees the same flags, so that one precompiled header serves the whole program.
# scripts/check-layers keeps each library behind the module that uses it.
include_directories(SYSTEM ${SYSTEM_INCLUDE_DIRS} ${LOADED_INCLUDE_DIRS} /usr/include/recastnavigation)
# The window and picture libraries are loaded on a thread of their own while a run starts
# (platform/window/WindowLibrary.cpp): linked, their fifty libraries would hold up every start by some ten
# milliseconds. The sound library is loaded when a sound device is first opened (platform/audio/SoundLibrary.cpp):
# linked, it and the sound servers' libraries would cost every start some three milliseconds, though a headless run
# never opens a device. Only their headers are used here.
list(REMOVE_ITEM SYSTEM_LIBRARIES SDL2_image SDL2 openal)
set(SYSTEM_LIBRARIES ${SYSTEM_LIBRARIES} tinygltf Recast Detour Threads::Threads ${CMAKE_DL_LIBS})

// Resource ids of the screensaver executable (used by the .rc files and by the code).
#pragma once

#define IDR_CLOCK_ARCHIVE      452  // "MediaData": clock glyphs
#define IDR_MEDIA_ARCHIVE      453  // "MediaData": meshes, textures, tracks, map, roads, shaders
#define IDR_MUSIC              468  // "SOUND": Ogg Vorbis music
#define IDR_AUDIO_LIBRARY      471  // "BASS": the audio DLL
#define IDR_CAPTION_TABLE      474  // "CustomData": UI text table
#define IDR_LOADING_PICTURE    477  // "CustomData": loading-screen picture (JPEG)
#define IDR_LOADING_OVERLAY_0  480  // "CustomData": loading-screen images (TGA), 480 to 483
#define IDR_DEFAULT_SETTINGS   487  // "CustomData": default-settings text

#define IDB_PREVIEW            432  // preview picture
#define IDB_CONFIG_PICTURE     434  // picture of the configuration dialog
#define IDB_ABOUT_PICTURE      437  // picture of the About dialog

#define IDD_CONFIG             2003 // configuration dialog
#define IDD_ABOUT              235  // About dialog

#define IDI_SAVER              224  // the program's icon

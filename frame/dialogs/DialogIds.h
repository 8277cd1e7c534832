// Control ids of the configuration dialog (IDD_CONFIG) and the About box (IDD_ABOUT).
// Plain defines: the resource compiler reads this file too.
#pragma once

// Configuration dialog
#define IDC_VIDEO_MODE_GROUP      1129
#define IDC_SOUND_GROUP           1130
#define IDC_MISC_GROUP            1136
#define IDC_VIDEO_MODE_LIST       1011
#define IDC_USE_DESKTOP_SETTINGS  1012
#define IDC_VOLUME_LABEL          1023
#define IDC_VOLUME_TRACKBAR       1020
#define IDC_ENABLE_MUSIC          1021
#define IDC_ENABLE_SFX            1022
#define IDC_GAMMA_TRACKBAR        1046
#define IDC_ANTIALIASING_LIST     1047
#define IDC_SHOW_FPS              1044
#define IDC_SHOW_TIME             1043
#define IDC_EXIT_ON_MOUSE_MOVE    1045
#define IDC_PRODUCTS_GROUP        1132
#define IDC_VISIT_BUTTON          1061
#define IDC_ABOUT_BUTTON          1062
#define IDC_RESTORE_DEFAULTS      1063
#define IDC_VISIT_LABEL           1134
#define IDC_GRAPHICS_GROUP        1131
#define IDC_ANTIALIASING_LABEL    1135
#define IDC_GAMMA_LABEL           1106
#define IDC_CLOCK_12H             1111
#define IDC_CLOCK_24H             1110

// About box: seven lines, 1119 to 1125
#define IDC_ABOUT_LINE_FIRST      1119

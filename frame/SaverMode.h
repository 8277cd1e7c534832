#pragma once
// The five ways Windows can start the screensaver, and the names the frame shares
// with the window system. Platform-free: the command-line parser and the end rules
// are tested natively against these.

typedef int SaverMode;
constexpr SaverMode ModeConfig = 0;         // switch C or none: the configuration dialog
constexpr SaverMode ModePreview = 1;        // switch P: still picture in the parent's window
constexpr SaverMode ModeFullScreen = 2;     // switch S or any other letter: every monitor
constexpr SaverMode ModeTestWindow = 3;     // switch T: a captioned 600x400 window
constexpr SaverMode ModeChangePassword = 4; // switch A: the Windows 9x password change

// Class name of the saver windows and title of every one of them; another instance
// looks for it to give up.
constexpr const char* kSaverWindowClass = "Vastrel 3D Screensaver";

constexpr int kMaxMonitors = 9;
constexpr int kDigitGlyphCount = 15;
constexpr int kHudLayoutCount = 7;
constexpr int kMouseMovesTolerated = 30;

constexpr unsigned kPreviewTimerId = 1;   // half a second for the preview to paint
constexpr unsigned kPreviewTimerMs = 500;
constexpr unsigned kFpsTimerId = 7;       // turns the frame counter into the FPS value
constexpr unsigned kFpsTimerMs = 1000;

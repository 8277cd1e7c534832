// Start-up loading of the default-settings text that the program carries, with its message boxes.
// Both run in the application object's constructor, before WinMain.
#pragma once

// Parses resource 487 into DefSettings() and sets WebSiteUrl() from "main_web_site_url".
void LoadDefSettings();

// Applies DefSettings() to g_DefaultSettings and g_UpsDefault; a missing key keeps the built-in value.
void ApplyDefSettings();

// Start-up loading of the UI text table that the program carries.
#pragma once

// Fills g_CaptionTable from resource 474. A missing resource gives an empty table, and so an
// empty configTitle, which the single-instance test must then skip.
void LoadCaptionTable();

#pragma once
// The current shot at run time: its start, one frame of it and the cut to the next. The cut's
// last picture is drawn by the device side, which hands it in as drawSnapshot: true when the
// picture really reached the fader's texture.

#include <functional>

using DrawSnapshot = std::function<bool()>;

// Test seam, read only while the log is on: VASTREL_TEST_SHOT_MS ends every shot after that
// many milliseconds, so a test sees a cut without waiting for a whole track. In scene units;
// 0 (no forced cut) when it is unset, not above 0 or the log is off.
float ForcedShotUnits(bool logOpen);

// Starts the shot at g_ShotPosition: a track shot puts the camera at its track's start, an
// object shot sets its instance running from its start segment. With no shot, the fixed view.
void StartCurrentShot();

// The cut. The snapshot is drawn first, while the ending shot is still current; only a drawn
// one is faded out (without it, a plain cut). Then the next position, a new list past the
// end, and its start.
void CutToNextShot(const DrawSnapshot& drawSnapshot);

// One frame of the current shot, after the map has moved its instances through g_CamTracks:
// a track shot swaps the camera's traveller state in for one step and takes it back (also
// right after a cut, so the camera stands at the new shot's start); an object shot turns the
// camera to its instance. Cuts when the shot ended, or when it has run forcedShotUnits
// (0: never).
void StepShot(float dt, float forcedShotUnits, const DrawSnapshot& drawSnapshot);

/*
 * Creates the shared traveller with no tracks loaded, and gives the test by which shots and
 * instances turn down a track that cannot be travelled.
 */
#include "scene/tracks/CamTracks.h"

CamTracks g_CamTracks;

CamTrack::CamTrack()
    : selectedKey(0), loop(0), keyCount(0), keys{}, segmentLength{}, pathBuffer(), segmentCount(0),
      objectOnly(0), usable(0) {}

CamTracks::CamTracks()
    : useTargets(1), speed(0.75f), distance(0.0f), turnRate(kCamTurnRateCamera), showKeys(1), segment(0),
      trackCount(0), currentTrack(0), tracks(), yaw(0.0f), pitch(0.0f), editorAxis(0), marker(),
      pathHighlight(0), position(0.0f, 0.0f, 0.0f), holdTimer(0.0f), finished(0), cameraDistance(0.0f) {}

bool CamTracks::Travellable(int track) const
{
    // The range checks run first, so an index such as -1 returns false before tracks is read.
    return track >= 0 && track < trackCount && track < kMaxCamTracks && tracks[track].usable != 0;
}

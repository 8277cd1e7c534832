// libFuzzer target: any bytes as "Data/Cam_Tracks.evd". The reader must stay in bounds and
// either refuse the bytes with nothing changed or load tracks within the capacities that
// write back to bytes it reads the same way.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "scene/tracks/CamTracks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CamTracks* tracks = new CamTracks();
    if (tracks->ParseFile(data, size) != 0) return 0;
    if (tracks->trackCount < 0 || tracks->trackCount > kMaxCamTracks) std::abort();
    for (int t = 0; t < tracks->trackCount; ++t)
        if (tracks->tracks[t].keyCount > kMaxCamKeys) std::abort();
    const std::vector<uint8_t> written = tracks->Serialize();
    if (tracks->ParseFile(written.data(), written.size()) != 0 || tracks->Serialize() != written) std::abort();
    return 0;
}

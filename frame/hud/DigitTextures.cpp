// The 15 clock glyphs from the glyph archive.
#include <cstdio>
#include <cstdlib>

#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "frame/SaverApp.h"
#include "frame/hud/ClockText.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"

namespace {

// Loads one texture per overlay glyph from the glyph archive into the digits array. Each picture
// is extracted into memory, handed to the texture manager and then freed. The position in this
// table is the glyph number, so its order must match the constants in ClockText.h: ten digits,
// colon, dot, A, M, P.
const char* const kGlyphNames[kGlyphCount] = {
    "digit_0.JPG", "digit_1.JPG", "digit_2.JPG", "digit_3.JPG", "digit_4.JPG",
    "digit_5.JPG", "digit_6.JPG", "digit_7.JPG", "digit_8.JPG", "digit_9.JPG",
    "digit_ddot.JPG", "digit_dot.JPG", "digit_A.JPG", "digit_M.JPG", "digit_P.JPG",
};

const char kGlyphFolder[] = "Digits\\";

} // namespace

static_assert(kGlyphCount == kDigitGlyphCount, "one texture per glyph");

HRESULT SaverApp::LoadDigitTextures(IDirect3DDevice8*)
{
    MemoryFile archive = {};
    LoadMediaData(&archive, IDR_CLOCK_ARCHIVE);
    for (int i = 0; i < kGlyphCount; ++i) {
        char path[64];
        snprintf(path, sizeof path, "%s%s", kGlyphFolder, kGlyphNames[i]);
        char* data = nullptr;
        unsigned size = 0;
        // A picture that cannot be extracted leaves its digits entry as it was; the others still
        // load and the method returns 0 all the same.
        if (!ArchiveExtractFile(&data, &size, path, &archive, kClockArchivePassword)) continue;
        digits[i] = g_TextureManager.LoadFromMemory(data, size, kGlyphNames[i], kGlyphFolder, true);
        free(data);
    }
    log.Write("Load Digit textures complete");
    return 0;
}

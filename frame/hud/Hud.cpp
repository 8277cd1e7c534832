// The clock and FPS overlay, drawn last in every frame inside the scene.
#include <cstdio>

#include "frame/SaverApp.h"
#include "frame/hud/ClockText.h"
#include "frame/hud/HudGeometry.h"
#include "render/BufferPool.h"
#include "render/TextureManager.h"

namespace {

// The local time as "hh:mm:ss", 24-hour.
void LocalTimeText(char text[kTimeTextLength + 1])
{
    // Draws the clock and the frame rate over the finished picture. DrawHud sets the common render
    // state and binds the quad, then has each enabled line built as slots and glyphs and passes it
    // to DrawHudLine with its position. Both lines share one quad, which is rewritten for every
    // copy of a glyph, so each draw call must directly follow its own write. The glyph textures
    // and the quad must exist beforehand.
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    char formatted[16];
    // The remainders keep each number to two digits, so the text is exactly eight characters and
    // the copy below includes its terminator.
    snprintf(formatted, sizeof formatted, "%02u:%02u:%02u", now.wHour % 24u, now.wMinute % 60u, now.wSecond % 60u);
    for (int i = 0; i <= kTimeTextLength; ++i) text[i] = formatted[i];
}

} // namespace

// Each glyph twice on the shared quad: a 7% larger copy that darkens the picture behind
// it, then the glyph itself added in the glyph colour.
static void DrawHudLine(IDirect3DDevice8* device, const SaverApp& app, const HudLine& line, float left, float top)
{
    const D3DCOLOR colour = HudGlyphColour(app.glyphColour[0], app.glyphColour[1], app.glyphColour[2]);
    for (int i = 0; i < line.count; ++i) {
        const HudSlot& slot = line.slots[i];
        const QuadRect glyph = HudGlyphQuad(app.hudLayout, left, top, slot.slot);
        const QuadRect outline = HudOutlineQuad(glyph);
        g_TextureManager.SetTexture(0, app.digits[slot.glyph]);

        // These factors give screen * (1 - source): a source of 0.75 leaves a quarter of the
        // picture, and black leaves it untouched.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
        g_BufferPool.WriteScreenQuad(app.hudQuad.id, outline.x, outline.y, outline.w, outline.h, 0xFFFFFFFF, 0.0f,
                                     0.0f, 1.0f, 1.0f);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

        // Now the source, scaled by its alpha, is added to the screen, so black areas add nothing.
        // This has to come second, or the darkening copy would dim the glyph as well.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        g_BufferPool.WriteScreenQuad(app.hudQuad.id, glyph.x, glyph.y, glyph.w, glyph.h, colour, 0.0f, 0.0f, 1.0f,
                                     1.0f);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
}

HRESULT SaverApp::DrawHud(IDirect3DDevice8* device)
{
    // Without the depth test, nearer parts of the scene cannot hide the overlay.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHAREF, 0);
    g_BufferPool.SetStream(0, hudQuad.id);

    char time[kTimeTextLength + 1];
    LocalTimeText(time);
    if (settings.ShowTime) {
        const bool twentyFourHour = settings.DigClock_24H != 0;
        DrawHudLine(device, *this, BuildClockLine(time, twentyFourHour), HudClockLeft(hudLayout, twentyFourHour),
                    hudLayout[kHudClockTop]);
    }
    if (settings.ShowFPS) {
        DrawHudLine(device, *this, BuildFpsLine(fps), hudLayout[kHudFpsLeft], hudLayout[kHudFpsTop]);
    }

    // Depth test and blending are set to fixed values, not to those found on entry. The blend
    // factors, the alpha reference and stream 0 stay as this method left them, so later drawing
    // must set its own.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    return 0;
}

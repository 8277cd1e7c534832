// The fader's alpha rules and the colours of its two passes.
#include "scene/fader/ScreenFader.h"

ScreenFader g_ScreenFader;

namespace {

constexpr float kOpaque = 255.0f;

// The alpha byte of a colour: the truncated alpha; anything outside 0 to 255 (or not a
// number) is held to the range before the conversion.
D3DCOLOR AlphaByte(float alpha)
{
    if (!(alpha > 0.0f)) return 0;
    if (alpha >= kOpaque) return 255;
    return static_cast<D3DCOLOR>(static_cast<int>(alpha));
}

} // namespace

ScreenFader::ScreenFader()
    : alpha(0.0f), speed(20.0f), rising(1), quad(), texture(nullptr), depth(nullptr), red(255), green(255),
      blue(255), useTexture(0)
{
}

int ScreenFader::Restart()
{
    alpha = rising ? 0.0f : kOpaque;
    return 0;
}

void ScreenFader::UseSnapshot()
{
    red = green = blue = 255;
    useTexture = 1;
}

int ScreenFader::Update(float dt)
{
    alpha += rising ? dt * speed : -dt * speed;
    if (alpha > kOpaque) alpha = kOpaque;
    if (!(alpha > 0.0f)) alpha = 0.0f;
    return 0;
}

D3DCOLOR ScreenFader::DimColour() const { return (AlphaByte(alpha) << 24) | 0xFFFFFFu; }

D3DCOLOR ScreenFader::OverlayColour() const
{
    return (AlphaByte(alpha) << 24) | (static_cast<D3DCOLOR>(red) << 16) | (static_cast<D3DCOLOR>(green) << 8) | blue;
}

// The sky box's platform-free half: the box vertices and the two readers of sky lists.
#include "scene/sky/SkyBox.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ByteCursor.h"
#include "base/WholeFile.h"
#include "scene/files/TextTokens.h"

SkyBox g_SkyBox;

namespace {

constexpr float kHalfWidth = 1000.0f;
constexpr float kHalfHeight = 1000.0f * 0.75f;
constexpr float kHalfDepth = 1000.0f;
// Texture coordinates stop short of the image edges so no face samples its neighbour's border.
constexpr float kLow = 0.0025f;
constexpr float kHigh = 0.9975f;
constexpr D3DCOLOR kSkyColour = 0xFFFFFFFF;

struct BoxCorner {
    float x, y, z, u, v; // x, y, z in half extents (-1 or 1)
};

// Six faces of two triangles in buffer order; each normal points into the box.
struct BoxFace {
    BoxCorner corners[6];
    float nx, ny, nz;
};

constexpr BoxFace kFaces[kSkyFaceCount] = {
    // front, z = +1
    {{{-1, -1, 1, kHigh, kHigh}, {-1, 1, 1, kHigh, kLow}, {1, 1, 1, kLow, kLow},
      {1, 1, 1, kLow, kLow}, {1, -1, 1, kLow, kHigh}, {-1, -1, 1, kHigh, kHigh}}, 0, 0, -1},
    // back, z = -1
    {{{-1, 1, -1, kLow, kLow}, {-1, -1, -1, kLow, kHigh}, {1, 1, -1, kHigh, kLow},
      {1, -1, -1, kHigh, kHigh}, {1, 1, -1, kHigh, kLow}, {-1, -1, -1, kLow, kHigh}}, 0, 0, 1},
    // left, x = -1
    {{{-1, -1, -1, kHigh, kHigh}, {-1, 1, -1, kHigh, kLow}, {-1, 1, 1, kLow, kLow},
      {-1, 1, 1, kLow, kLow}, {-1, -1, 1, kLow, kHigh}, {-1, -1, -1, kHigh, kHigh}}, 1, 0, 0},
    // right, x = +1
    {{{1, 1, -1, kLow, kLow}, {1, -1, -1, kLow, kHigh}, {1, 1, 1, kHigh, kLow},
      {1, 1, 1, kHigh, kLow}, {1, -1, -1, kLow, kHigh}, {1, -1, 1, kHigh, kHigh}}, -1, 0, 0},
    // up, y = +1
    {{{-1, 1, -1, kLow, kLow}, {1, 1, -1, kLow, kHigh}, {1, 1, 1, kHigh, kHigh},
      {1, 1, 1, kHigh, kHigh}, {-1, 1, 1, kHigh, kLow}, {-1, 1, -1, kLow, kLow}}, 0, -1, 0},
    // down, y = -1
    {{{1, -1, -1, kHigh, kHigh}, {-1, -1, -1, kLow, kHigh}, {1, -1, 1, kHigh, kLow},
      {1, -1, 1, kHigh, kLow}, {-1, -1, -1, kLow, kHigh}, {-1, -1, 1, kLow, kLow}}, 0, 1, 0},
};

// Copies a listed name; false for one that does not fit a texture name.
bool StoreName(TextureRef* face, const char* name, size_t length) {
    if (length >= sizeof(face->name)) return false;
    std::memcpy(face->name, name, length);
    face->name[length] = '\0';
    return true;
}

// Takes the names of a list read whole; the textures are loaded later.
void StoreSkies(SkyBox& box, SkyTextures* read, int count) {
    for (int sky = 0; sky < count; ++sky) {
        for (int face = 0; face < kSkyFaceCount; ++face)
            std::memcpy(SkyFace(box.skies[sky], face).name, SkyFace(read[sky], face).name, kTextureNameLength);
    }
    box.skyCount = count;
}

} // namespace

TextureRef& SkyFace(SkyTextures& sky, int face) {
    TextureRef* faces[kSkyFaceCount] = {&sky.front, &sky.back, &sky.left, &sky.right, &sky.up, &sky.down};
    return *faces[face];
}

SkyBox::SkyBox() : skyCount(0) {}

void SkyBox::WriteBoxVertices(SceneVertex* out) {
    for (const BoxFace& face : kFaces) {
        const D3DXVECTOR3 normal(face.nx, face.ny, face.nz);
        for (const BoxCorner& corner : face.corners) {
            const D3DXVECTOR3 position(corner.x * kHalfWidth, corner.y * kHalfHeight, corner.z * kHalfDepth);
            *out++ = SceneVertex(position, normal, corner.u, corner.v, kSkyColour);
        }
    }
}

// Whitespace-separated: the sky count, then six names per sky. Refused whole (nothing
// changed) when the count is outside 0 to 10 or a name is missing or too long.
void SkyBox::LoadListText(const char* path) {
    TextTokenReader reader;
    int32_t count = -1;
    if (!reader.LoadFile(path) || !reader.ReadInt(count) || count < 0 || count > kMaxSkies) return;
    SkyTextures read[kMaxSkies];
    for (int sky = 0; sky < count; ++sky)
        for (int face = 0; face < kSkyFaceCount; ++face)
            if (!reader.ReadWord(SkyFace(read[sky], face).name, kTextureNameLength)) return;
    StoreSkies(*this, read, count);
}

// The packed form: an int32 sky count, then six NUL-terminated names per sky. Refused whole
// (nothing changed) when the count is outside 0 to 10 or a name is cut off or too long.
void SkyBox::LoadList(const char* path, const void* buffer, size_t size) {
    std::vector<uint8_t> file;
    if (!buffer) {
        if (!ReadWholeFile(path, &file) || file.empty()) return;
        buffer = file.data();
        size = file.size();
    }
    ByteCursor cursor(buffer, size);
    const int32_t count = static_cast<int32_t>(cursor.ReadLittleEndian32());
    if (cursor.failed || count < 0 || count > kMaxSkies) return;

    SkyTextures read[kMaxSkies];
    for (int sky = 0; sky < count; ++sky) {
        for (int face = 0; face < kSkyFaceCount; ++face) {
            const char* name = reinterpret_cast<const char*>(cursor.data + cursor.position);
            const void* end = std::memchr(name, '\0', cursor.Remaining());
            if (!end) return;
            const size_t length = static_cast<const char*>(end) - name;
            if (!StoreName(&SkyFace(read[sky], face), name, length)) return;
            cursor.Skip(length + 1);
        }
    }
    StoreSkies(*this, read, count);
}

// Kept for the callers that configure skies; the box has nothing to adjust.
void SkyBox::SetParameter(int) {}
void SkyBox::EmptyHookA() {}
void SkyBox::EmptyHookB() {}

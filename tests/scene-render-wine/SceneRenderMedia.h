#pragma once
// The small town the scene-render tests draw, shared by the native program that writes its
// archive members and the tests that predict its pixels. The map holds a red wall standing on
// the water ahead of the camera and, behind it, two instances of a blue walker: a quad carried
// by one bone that slides along +x over its animation. The bump caustic frames are constant.
#include <cstdint>
#include <vector>

#include "EsaWriter.h"
#include "render/EmdWriter.h"

namespace scene_render_media {

constexpr float kLevel = -1155.0f; // the saver's water plane

// The wall: 4 wide and 4 high, standing on the water at x = -4, 15 ahead of the origin.
constexpr float kWallX = -4.0f, kWallZ = 15.0f, kWallSize = 4.0f;

// The walker: 2 x 2, its bone sliding kWalkerStride along +x from 0 to kWalkerLengthMs.
constexpr float kWalkerSize = 2.0f;
constexpr float kWalkerStride = 2.0f;
constexpr uint32_t kWalkerLengthMs = 1000;
constexpr float kWalkerZ = -15.0f, kWalkerCentreY = kLevel + 2.0f;
struct WalkerInstance {
    float x;           // the centre of its load-time pose
    float animStartMs; // the map file's animation start
};
constexpr WalkerInstance kWalkers[2] = {{-3.0f, 0.0f}, {3.0f, 750.0f}};
constexpr int kFirstWalkerInstance = 1; // instance 0 is the wall

// The members, as the saver's loaders name them.
constexpr const char* kMapMember = "Data/Map.emp";
constexpr const char* kWallMesh = "wall.emd";
constexpr const char* kWalkerMesh = "walker.emd";
constexpr const char* kWalkerAnimation = "walker.esa";

// Bump frames: caustic frame i holds the constant offsets kBumpFrames[i] (0 or 1 each, kept
// exact by the texture manager's compression) and full blue, which the bump stage ignores.
struct BumpOffsets {
    uint8_t du, dv;
};
constexpr BumpOffsets kBumpFrames[3] = {{0, 0}, {1, 0}, {0, 1}};
constexpr int kBumpFrameCount = 3;

inline emd::Mesh TexturedQuadMesh(const char* name, const char* texture) {
    emd::Mesh mesh;
    emd::Material material;
    material.texture1 = texture;
    mesh.materials = {material};
    mesh.objects = {emd::Quad(name, -1.0f, 0.0f, 1.0f, 2.0f, 0.0f, 0)};
    return mesh;
}

inline emd::Mesh WallMesh() { return TexturedQuadMesh("wall", "red.jpg"); }

inline emd::Mesh WalkerMesh() {
    emd::Mesh mesh = TexturedQuadMesh("walker", "blue.bmp");
    mesh.bones = {{"root", -1}};
    for (emd::Vertex& v : mesh.objects[0].vertices) {
        v.influences = {{0, 1.0f, {v.position[0], v.position[1], v.position[2]}}};
        v.normals[0].influences = {{0, 1.0f, {0.0f, 0.0f, -1.0f}}};
    }
    return mesh;
}

inline esa::Animation WalkerAnimation() {
    esa::Animation animation;
    animation.length = kWalkerLengthMs;
    animation.keyStep = kWalkerLengthMs;
    esa::Track root;
    root.positions = {{0, {0.0f, 0.0f, 0.0f}}, {kWalkerLengthMs, {kWalkerStride, 0.0f, 0.0f}}};
    root.rotations = {{0, {0, 0, 0, 1}}, {kWalkerLengthMs, {0, 0, 0, 1}}};
    animation.tracks = {root};
    return animation;
}

// One 141-byte instance record of the map file, upright, without fog, track or draw distance.
inline void WriteInstance(emd::Writer& out, float x, float y, float z, float size, float animStart,
                          int32_t model) {
    out.Float(x);
    out.Float(y);
    out.Float(z);
    out.Float(size);
    for (int i = 0; i < 16; ++i) out.Float(i % 5 == 0 ? 1.0f : 0.0f); // identity rotation
    out.Float(-1.0f);                                                 // fogStart
    out.Float(0.0f);                                                  // fogEnd
    out.Float(-1.0f);                                                 // drawDistance
    out.Float(animStart);
    out.U32(0);                             // reserved1
    out.U32(0);                             // groundFlag
    for (int i = 0; i < 3; ++i) out.Float(0.0f); // trackOffset
    out.U32(static_cast<uint32_t>(-1));     // track
    out.U32(0);                             // startSegment
    out.bytes.push_back(0);                 // cameraTarget
    out.U32(0);                             // reserved2
    out.U32(0);                             // editorFlagA
    out.U32(1);                             // editorFlagB
    out.U32(static_cast<uint32_t>(model));
}

inline std::vector<uint8_t> MapFile() {
    emd::Writer out;
    out.U32(2);
    out.String(kWallMesh);
    out.String("none");
    out.U32(50);
    out.String(kWalkerMesh);
    out.String(kWalkerAnimation);
    out.U32(50);
    out.U32(3);
    WriteInstance(out, kWallX, kLevel + kWallSize / 2.0f, kWallZ, kWallSize, 0.0f, 0);
    for (const WalkerInstance& walker : kWalkers)
        WriteInstance(out, walker.x, kWalkerCentreY, kWalkerZ, kWalkerSize, walker.animStartMs, 1);
    return out.bytes;
}

// An 8 x 8 32-bit TGA of one colour: red du, green dv (0 or 255), blue full.
inline std::vector<uint8_t> BumpFrame(BumpOffsets offsets) {
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 32, 8};
    const uint8_t red = offsets.du ? 0xFF : 0x00, green = offsets.dv ? 0xFF : 0x00;
    for (int i = 0; i < 64; ++i) tga.insert(tga.end(), {0xFF, green, red, 0xFF}); // blue, green, red, alpha
    return tga;
}

} // namespace scene_render_media

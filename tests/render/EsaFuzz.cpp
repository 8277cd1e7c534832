// libFuzzer target: any bytes as a .esa animation of a two-bone skinned quad. The reader
// must stay in bounds and append nothing it refuses; an animation it accepts must hold one
// track per bone with its counts, and skinning at any time must read only existing keys.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EsaFuzzMesh.h"
#include "render/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> mesh = emd::Write(EsaFuzzMesh());
    Model model;
    if (!model.ReadMesh(mesh.data(), mesh.size())) std::abort();
    void* block = std::malloc(size ? size : 1);
    if (size) std::memcpy(block, data, size);
    if (model.LoadAnimation("", block, size) != S_OK) {
        if (model.animationCount != 0 || !model.animations.empty()) std::abort();
        return 0;
    }
    const ModelAnimation& animation = model.animations[0];
    if (animation.tracks.size() != static_cast<size_t>(model.boneCount)) std::abort();
    for (const BoneTrack& track : animation.tracks)
        if (track.positionKeyCount != static_cast<int>(track.positionKeys.size()) ||
            track.rotationKeyCount != static_cast<int>(track.rotationKeys.size()))
            std::abort();

    ModelObject& object = model.objects[0];
    std::vector<ModelVertex> vertices(object.outputVertexCount);
    Model::WriteObjectVertices(object, vertices.data());
    const float length = model.GetAnimLength();
    const float times[] = {0.0f, length / 2, length, length + 1, -length, 1e30f, -1e30f, std::nanf("")};
    for (float t : times) {
        model.SetAnimTime(t);
        if (length > 0 && std::isfinite(t) && t > 0 && model.animTime > length) std::abort();
        model.SampleBones();
        model.SkinObject(object, vertices.data());
    }
    return 0;
}

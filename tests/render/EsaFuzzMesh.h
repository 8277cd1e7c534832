#pragma once
// The two-bone skinned quad the .esa fuzz target loads its animations into; the seeds are
// written for its two tracks.
#include "render/EmdWriter.h"

inline emd::Mesh EsaFuzzMesh() {
    emd::Mesh mesh;
    mesh.bones = {{"root", -1}, {"arm", 0}};
    mesh.objects = {emd::Quad("quad", -1, -1, 1, 1, 0.5f, -1)};
    uint32_t bone = 0;
    for (emd::Vertex& v : mesh.objects[0].vertices) {
        v.influences = {{bone, 0.5f, {0, 1, 0}}, {1 - bone, 0.5f, {1, 0, 0}}};
        v.normals[0].influences = {{bone, 1.0f, {0, 0, -1}}, {1 - bone, 1.0f, {0, 1, 0}}};
        bone = 1 - bone;
    }
    return mesh;
}

// Skinning on the processor: each bone is sampled from its track at the model's time, then
// every vertex is moved by its bone influences and written to all of its output vertices.
// Reads stay within the keys whatever the time, the key step or the track lengths.
#include "render/Model.h"

namespace {

// The pair of keys blended for key index k in a list of count keys: k and k + 1, both
// held at the last key when the time needs more keys than the list has.
struct KeyPair {
    size_t first;
    size_t second;
};

KeyPair KeysAt(size_t k, size_t count) {
    const size_t last = count - 1;
    return KeyPair{k < last ? k : last, k + 1 < last ? k + 1 : last};
}

// Key index of the time on the key grid, truncated; 0 for a time before the first key,
// a key step of 0 or a time that is not a number.
size_t KeyIndex(float time, float keyStep, size_t keyLimit) {
    if (!(keyStep > 0.0f)) return 0;
    const float k = time / keyStep;
    if (!(k >= 0.0f)) return 0;
    return k < static_cast<float>(keyLimit) ? static_cast<size_t>(k) : keyLimit;
}

// The bone's transform from its track: the blended rotation with the blended translation
// in the fourth row. A list without keys adds no rotation (or no translation).
D3DXMATRIX SampleTrack(const BoneTrack& track, float time, float keyStep) {
    const size_t positionCount = track.positionKeys.size();
    const size_t rotationCount = track.rotationKeys.size();
    const size_t longest = positionCount > rotationCount ? positionCount : rotationCount;
    const size_t k = KeyIndex(time, keyStep, longest);

    float f = 0.0f;
    D3DXVECTOR3 translation(0.0f, 0.0f, 0.0f);
    if (positionCount > 0) {
        const KeyPair keys = KeysAt(k, positionCount);
        const PositionKey& p0 = track.positionKeys[keys.first];
        const PositionKey& p1 = track.positionKeys[keys.second];
        const float span = static_cast<float>(p1.time) - static_cast<float>(p0.time);
        // Without a key grid (key step 0) only key 0 is meaningful.
        if (span != 0.0f && keyStep > 0.0f) f = (time - static_cast<float>(p0.time)) / span;
        // Only a time off the key grid (negative, or keys off their step) leaves [0, 1].
        if (!(f > 0.0f)) f = 0.0f;
        if (f > 1.0f) f = 1.0f;
        translation = p0.position + (p1.position - p0.position) * f;
    }

    D3DXMATRIX transform;
    D3DXMatrixIdentity(&transform);
    if (rotationCount > 0) {
        // Rotation keys share the position keys' index and fraction; their times are not read.
        const KeyPair keys = KeysAt(k, rotationCount);
        D3DXQUATERNION q;
        D3DXQuaternionSlerp(&q, &track.rotationKeys[keys.first].rotation,
                            &track.rotationKeys[keys.second].rotation, f);
        D3DXMatrixRotationQuaternion(&transform, &q);
    }
    transform._41 = translation.x;
    transform._42 = translation.y;
    transform._43 = translation.z;
    return transform;
}

bool IsZero(const D3DXVECTOR3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

} // namespace

void Model::SampleBones() {
    const bool playing = currentAnimation >= 0 && currentAnimation < static_cast<int>(animations.size());
    const float keyStep = GetAnimKeyStep();
    for (int b = 0; b < boneCount && b < static_cast<int>(bones.size()); ++b) {
        D3DXMATRIX& transform = bones[b].transform;
        D3DXMatrixIdentity(&transform);
        if (!playing) continue;
        const std::vector<BoneTrack>& tracks = animations[currentAnimation].tracks;
        if (b < static_cast<int>(tracks.size())) transform = SampleTrack(tracks[b], animTime, keyStep);
    }
}

void Model::SkinObject(ModelObject& object, ModelVertex* out) {
    const int boneLimit = static_cast<int>(bones.size());
    int r = 0;
    for (ObjectVertex& vertex : object.vertices) {
        D3DXVECTOR3 p(0.0f, 0.0f, 0.0f);
        for (const BoneInfluence& influence : vertex.influences) {
            if (influence.bone < 0 || influence.bone >= boneLimit) continue;
            D3DXVECTOR3 moved;
            D3DXVec3TransformCoord(&moved, &influence.offset, &bones[influence.bone].transform);
            p += moved * influence.weight;
        }
        for (VertexNormal& normal : vertex.normals) {
            normal.skinnedNormal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
            // A normal follows its first bone alone, unweighted.
            if (!normal.influences.empty()) {
                const BoneInfluence& first = normal.influences[0];
                if (first.bone >= 0 && first.bone < boneLimit)
                    D3DXVec3TransformNormal(&normal.skinnedNormal, &first.offset, &bones[first.bone].transform);
            }
            // (-1, 0, 0) x normal
            normal.tangent = D3DXVECTOR3(0.0f, normal.skinnedNormal.z, -normal.skinnedNormal.y);
        }
        for (const VertexCorner& corner : vertex.corners) {
            if (r >= object.outputVertexCount) return;
            ModelVertex& v = out[r++];
            // A sum of exactly zero (no influence) keeps the position written at load time,
            // a zero normal the normal and third set.
            if (!IsZero(p)) {
                v.x = p.x;
                v.y = p.y;
                v.z = p.z;
            }
            const VertexNormal& normal = vertex.normals[corner.normalIndex];
            if (!IsZero(normal.skinnedNormal)) {
                v.nx = normal.skinnedNormal.x;
                v.ny = normal.skinnedNormal.y;
                v.nz = normal.skinnedNormal.z;
                v.tx = normal.tangent.x;
                v.ty = normal.tangent.y;
                v.tz = normal.tangent.z;
            }
        }
    }
}

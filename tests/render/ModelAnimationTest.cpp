// Model animation: the .esa reader (every field, a second animation, damaged files refused
// with nothing appended), the clock's wrap rules, key sampling that stays within the keys,
// and the skinning of a two-bone mesh against hand-worked vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EsaWriter.h"
#include "render/EmdWriter.h"
#include "render/Model.h"

namespace {

constexpr float kHalfSqrt2 = 0.70710678f;

// A heap copy of the bytes, as the archive hands them out: the loaders release it.
void* Block(const std::vector<uint8_t>& bytes) {
    void* block = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

HRESULT LoadAnimation(Model& model, const esa::Animation& animation) {
    const std::vector<uint8_t> bytes = esa::Write(animation);
    return model.LoadAnimation("", Block(bytes), bytes.size());
}

void ReadMesh(Model& model, const emd::Mesh& mesh) {
    const std::vector<uint8_t> bytes = emd::Write(mesh);
    ASSERT_TRUE(model.ReadMesh(bytes.data(), bytes.size()));
}

// A mesh with the given number of bones and one quad that does not use them.
emd::Mesh BonedQuad(int boneCount) {
    emd::Mesh mesh;
    for (int b = 0; b < boneCount; ++b) mesh.bones.push_back({"bone" + std::to_string(b), b - 1});
    mesh.objects = {emd::Quad("quad", -1, -1, 1, 1, 0, -1)};
    return mesh;
}

// The shipped shape: 32000 ms with a key every 100 ms, one still track per bone.
esa::Animation LongAnimation(int boneCount) {
    esa::Animation animation;
    animation.length = 32000;
    animation.keyStep = 100;
    for (int b = 0; b < boneCount; ++b)
        animation.tracks.push_back(esa::StillTrack(32000, 100, {static_cast<float>(b), 0, 0}));
    return animation;
}

// Keys at 0, 100, 200, 300: the translation x is 10 x the key number, the rotation about z
// 0, 90, 180 and 270 degrees (a quaternion's half angle: 45 degrees a key).
esa::Track CountingTrack() {
    esa::Track track;
    for (uint32_t k = 0; k < 4; ++k) {
        const float half = static_cast<float>(k) * 0.78539816f;
        track.positions.push_back({100 * k, {10.0f * k, 0, 0}});
        track.rotations.push_back({100 * k, {0, 0, std::sin(half), std::cos(half)}});
    }
    return track;
}

void ExpectVector(float x, float y, float z, float ax, float ay, float az, const char* what) {
    EXPECT_NEAR(x, ax, 1e-5f) << what;
    EXPECT_NEAR(y, ay, 1e-5f) << what;
    EXPECT_NEAR(z, az, 1e-5f) << what;
}

TEST(ModelAnimation, ReadsTheHeaderAndOneTrackPerBone) {
    Model model;
    ReadMesh(model, BonedQuad(3));
    esa::Animation animation = LongAnimation(3);
    animation.tracks[2].rotations[5].rotation = {0.1f, 0.2f, 0.3f, 0.9f};
    animation.tracks[2].rotations[5].time = 777;
    model.animTime = 55.0f;
    ASSERT_EQ(S_OK, LoadAnimation(model, animation));

    ASSERT_EQ(1, model.animationCount);
    ASSERT_EQ(1u, model.animations.size());
    const ModelAnimation& loaded = model.animations[0];
    EXPECT_EQ(32000, loaded.length);
    EXPECT_EQ(100, loaded.keyStep);
    ASSERT_EQ(3u, loaded.tracks.size());
    const BoneTrack& track = loaded.tracks[2];
    EXPECT_EQ(321, track.positionKeyCount);
    ASSERT_EQ(321u, track.positionKeys.size());
    EXPECT_EQ(321, track.rotationKeyCount);
    ASSERT_EQ(321u, track.rotationKeys.size());
    EXPECT_EQ(32000, track.positionKeys[320].time);
    EXPECT_EQ(2.0f, track.positionKeys[320].position.x);
    EXPECT_EQ(777, track.rotationKeys[5].time);
    EXPECT_EQ(0.1f, track.rotationKeys[5].rotation.x);
    EXPECT_EQ(0.3f, track.rotationKeys[5].rotation.z);
    EXPECT_EQ(0.9f, track.rotationKeys[5].rotation.w);
    EXPECT_EQ(0.0f, model.animTime);
    EXPECT_EQ(32000.0f, model.GetAnimLength());
    EXPECT_EQ(100.0f, model.GetAnimKeyStep());
}

TEST(ModelAnimation, ASecondAnimationIsAppendedAndTheFirstKeepsPlaying) {
    Model model;
    ReadMesh(model, BonedQuad(1));
    ASSERT_EQ(S_OK, LoadAnimation(model, LongAnimation(1)));
    esa::Animation shorter;
    shorter.length = 500;
    shorter.keyStep = 50;
    shorter.tracks = {esa::StillTrack(500, 50, {0, 0, 0})};
    model.SetAnimTime(1234.0f);
    ASSERT_EQ(S_OK, LoadAnimation(model, shorter));

    EXPECT_EQ(2, model.animationCount);
    EXPECT_EQ(0, model.currentAnimation);
    EXPECT_EQ(0.0f, model.animTime);
    EXPECT_EQ(32000.0f, model.GetAnimLength());
    EXPECT_EQ(500.0f, model.GetAnimLengthAt(1));
    EXPECT_EQ(50.0f, model.GetAnimKeyStepAt(1));
    for (int outside : {-1, 2}) {
        EXPECT_EQ(0.0f, model.GetAnimLengthAt(outside));
        EXPECT_EQ(0.0f, model.GetAnimKeyStepAt(outside));
    }

    model.SetAnimTime(300.0f);
    model.SelectAnimation(1);
    EXPECT_EQ(1, model.currentAnimation);
    EXPECT_EQ(0.0f, model.animTime);
    EXPECT_EQ(50.0f, model.GetAnimKeyStep());
    model.SetAnimTime(300.0f);
    model.SelectAnimation(2); // no such animation: nothing changes
    EXPECT_EQ(1, model.currentAnimation);
    EXPECT_EQ(300.0f, model.animTime);
}

TEST(ModelAnimation, AModelWithoutBonesReadsOnlyTheHeader) {
    Model model; // never loaded: no bones
    esa::Animation animation;
    animation.length = 1000;
    animation.keyStep = 10;
    ASSERT_EQ(S_OK, LoadAnimation(model, animation));
    EXPECT_EQ(1, model.animationCount);
    EXPECT_TRUE(model.animations[0].tracks.empty());
    EXPECT_EQ(1000.0f, model.GetAnimLength());
    EXPECT_EQ(0.0f, Model().GetAnimLength());
    EXPECT_EQ(0.0f, Model().GetAnimKeyStep());
}

TEST(ModelAnimation, DamagedFilesAreRefusedWithNothingAppended) {
    struct Case {
        const char* what;
        void (*damage)(esa::Animation&);
    };
    const Case cases[] = {
        {"magic", [](esa::Animation& a) { a.magic[2] = 'd'; }},
        {"magic without its NUL", [](esa::Animation& a) { a.magic[3] = 'x'; }},
        {"version", [](esa::Animation& a) { a.version = 0x0200; }},
        {"position count past the end", [](esa::Animation& a) { a.tracks[1].positionCountOverride = 1000; }},
        {"rotation count past the end", [](esa::Animation& a) { a.tracks[0].rotationCountOverride = 0x10000000; }},
        {"huge position count", [](esa::Animation& a) { a.tracks[0].positionCountOverride = 0xFFFFFFFF; }},
        {"fewer tracks than bones", [](esa::Animation& a) { a.tracks.pop_back(); }},
    };
    for (const Case& c : cases) {
        Model model;
        ReadMesh(model, BonedQuad(2));
        ASSERT_EQ(S_OK, LoadAnimation(model, LongAnimation(2)));
        model.SetAnimTime(700.0f);
        esa::Animation damaged = LongAnimation(2);
        c.damage(damaged);
        EXPECT_EQ(E_FAIL, LoadAnimation(model, damaged)) << c.what;
        EXPECT_EQ(1, model.animationCount) << c.what;
        EXPECT_EQ(1u, model.animations.size()) << c.what;
        EXPECT_EQ(700.0f, model.animTime) << c.what;
    }
}

TEST(ModelAnimation, EveryTruncationIsRefusedAndTrailingBytesAreNot) {
    Model model;
    ReadMesh(model, BonedQuad(2));
    esa::Animation animation;
    animation.length = 200;
    animation.keyStep = 100;
    animation.tracks = {esa::StillTrack(200, 100, {1, 2, 3}), esa::StillTrack(200, 100, {4, 5, 6})};
    std::vector<uint8_t> bytes = esa::Write(animation);
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
        EXPECT_EQ(E_FAIL, model.LoadAnimation("", Block(cut), cut.size())) << length;
    }
    EXPECT_EQ(0, model.animationCount);
    EXPECT_TRUE(model.animations.empty());

    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    EXPECT_EQ(S_OK, model.LoadAnimation("", Block(bytes), bytes.size()));
    EXPECT_EQ(1, model.animationCount);
}

TEST(ModelAnimation, LoadsAFileWhenGivenNoBlock) {
    const char* path = "model_animation_test.esa";
    const std::vector<uint8_t> bytes = esa::Write(LongAnimation(1));
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    Model model;
    ReadMesh(model, BonedQuad(1));
    EXPECT_EQ(S_OK, model.LoadAnimation(path, nullptr, 0));
    std::remove(path);
    EXPECT_EQ(1, model.animationCount);
    EXPECT_EQ(321u, model.animations[0].tracks[0].positionKeys.size());

    testing::internal::CaptureStderr();
    EXPECT_EQ(E_FAIL, model.LoadAnimation("no_such_animation.esa", nullptr, 0));
    EXPECT_EQ(E_FAIL, model.LoadAnimation(nullptr, nullptr, 0));
    EXPECT_EQ("Couldn't open the model file.\nCouldn't open the model file.\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, model.animationCount);
}

TEST(ModelAnimation, TimeWrapsIntoTheLength) {
    struct Case {
        int length;
        float start;
        float advance;
        float expected;
    };
    const Case cases[] = {
        {32000, 31990.0f, 20.0f, 10.0f},
        {32000, 0.0f, 70000.0f, 6000.0f},
        {32000, 32000.0f, 0.0f, 32000.0f},  // equal to the length: not wrapped
        {32000, 0.0f, 64000.0f, 32000.0f},  // a multiple lands on the length, as repeated subtraction does
        {32000, 100.0f, -300.0f, -200.0f},  // negative times are kept; sampling holds them at key 0
        {32000, 0.0f, 1e30f, std::fmod(1e30f, 32000.0f)},
        {0, 500.0f, 20.0f, 0.0f},           // no length: one pose, at 0
        {-5, 500.0f, 20.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Model model;
        ReadMesh(model, BonedQuad(1));
        esa::Animation animation = LongAnimation(1);
        animation.length = static_cast<uint32_t>(c.length);
        ASSERT_EQ(S_OK, LoadAnimation(model, animation));
        model.animTime = c.start;
        model.skinDirty = 0;
        model.AdvanceAnimTime(c.advance);
        EXPECT_EQ(c.expected, model.animTime) << c.length << " " << c.start << " + " << c.advance;
        EXPECT_EQ(1, model.skinDirty);
    }
}

TEST(ModelAnimation, SettingTheTimeMarksTheSkinOnlyOnAnAnimatedModel) {
    Model animated;
    ReadMesh(animated, BonedQuad(1));
    ASSERT_EQ(S_OK, LoadAnimation(animated, LongAnimation(1)));
    animated.SetAnimTime(40000.0f);
    EXPECT_EQ(8000.0f, animated.animTime);
    EXPECT_EQ(1, animated.skinDirty);

    Model withoutBones;
    ASSERT_EQ(S_OK, LoadAnimation(withoutBones, LongAnimation(0)));
    Model withoutAnimations;
    ReadMesh(withoutAnimations, BonedQuad(2));
    for (Model* model : {&withoutBones, &withoutAnimations}) {
        model->SetAnimTime(40000.0f); // stored, not wrapped
        EXPECT_EQ(40000.0f, model->animTime);
        model->AdvanceAnimTime(5.0f);
        EXPECT_EQ(40000.0f, model->animTime);
        EXPECT_EQ(0, model->skinDirty);
    }
}

// One bone's transform after sampling the counting track at the time.
D3DXMATRIX SampleCounting(float time, esa::Track track = CountingTrack(), uint32_t keyStep = 100) {
    Model model;
    const emd::Mesh mesh = BonedQuad(1);
    const std::vector<uint8_t> meshBytes = emd::Write(mesh);
    EXPECT_TRUE(model.ReadMesh(meshBytes.data(), meshBytes.size()));
    esa::Animation animation;
    animation.length = 300;
    animation.keyStep = keyStep;
    animation.tracks = {track};
    EXPECT_EQ(S_OK, LoadAnimation(model, animation));
    model.animTime = time; // as set, unwrapped
    model.SampleBones();
    return model.bones[0].transform;
}

TEST(ModelAnimation, BonesBlendTheKeysAroundTheTime) {
    struct Case {
        const char* what;
        float time;
        float translation; // x
        float degrees;     // about z
    };
    const Case cases[] = {
        {"on key 0", 0.0f, 0.0f, 0.0f},
        {"between keys 1 and 2", 150.0f, 15.0f, 135.0f},
        {"on key 2", 200.0f, 20.0f, 180.0f},
        {"a quarter past key 0", 25.0f, 2.5f, 22.5f},
        {"on the last key", 300.0f, 30.0f, 270.0f},
        {"past the last key", 450.0f, 30.0f, 270.0f},
        {"far past the keys", 1e30f, 30.0f, 270.0f},
        {"before the first key", -70.0f, 0.0f, 0.0f},
        {"not a number", std::nanf(""), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const D3DXMATRIX m = SampleCounting(c.time);
        const float radians = c.degrees * 0.017453292f;
        // The first row is where the x axis goes.
        ExpectVector(std::cos(radians), std::sin(radians), 0.0f, m._11, m._12, m._13, c.what);
        ExpectVector(c.translation, 0.0f, 0.0f, m._41, m._42, m._43, c.what);
        EXPECT_EQ(1.0f, m._44) << c.what;
    }
}

TEST(ModelAnimation, SamplingStaysWithinShortAndOddTracks) {
    esa::Track fewRotations = CountingTrack();
    fewRotations.rotations.resize(2); // rotations stop at key 1 (90 degrees)
    D3DXMATRIX m = SampleCounting(250.0f, fewRotations);
    ExpectVector(25.0f, 0.0f, 0.0f, m._41, m._42, m._43, "positions go on");
    ExpectVector(0.0f, 1.0f, 0.0f, m._11, m._12, m._13, "rotation held at its last key");

    esa::Track fewPositions = CountingTrack();
    fewPositions.positions.resize(1);
    m = SampleCounting(250.0f, fewPositions);
    ExpectVector(0.0f, 0.0f, 0.0f, m._41, m._42, m._43, "one position key");
    // With both position keys the same, the fraction is 0: rotation key 2 alone.
    ExpectVector(-1.0f, 0.0f, 0.0f, m._11, m._12, m._13, "rotation at key 2");

    esa::Track empty;
    m = SampleCounting(150.0f, empty);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(0, std::memcmp(&identity, &m, sizeof(m))) << "a track without keys";

    m = SampleCounting(250.0f, CountingTrack(), 0);
    ExpectVector(0.0f, 0.0f, 0.0f, m._41, m._42, m._43, "key step 0 holds key 0");

    esa::Track sameTimes = CountingTrack();
    sameTimes.positions[2].time = 100;
    m = SampleCounting(150.0f, sameTimes);
    ExpectVector(10.0f, 0.0f, 0.0f, m._41, m._42, m._43, "two keys at one time: the first");
}

// Two bones and three vertices, the middle one with two output vertices:
//   v0 follows bone 0 alone; v1 is shared half and half and carries a third influence of
//   weight 0; v2 has no influence and keeps its load-time position and normal.
emd::Mesh TwoBoneMesh() {
    emd::Mesh mesh;
    mesh.bones = {{"hip", -1}, {"arm", 0}};
    emd::Object object;
    object.name = "body";
    emd::Vertex v0 = {{9, 9, 9}, {{0, 1.0f, {0, 1, 0}}}, {}, {}};
    v0.normals.push_back({{0, 1, 0}, {{0, 0.3f, {0, 0, -1}}}});
    emd::Vertex v1 = {{8, 8, 8}, {{0, 0.5f, {1, 0, 0}}, {1, 0.5f, {1, 0, 0}}, {1, 0.0f, {9, 9, 9}}}, {}, {}};
    v1.normals.push_back({{0, 1, 0}, {{1, 0.9f, {1, 0, 0}}, {0, 0.05f, {0, 0, 1}}, {0, 0.05f, {0, 0, 1}}}});
    v1.normals.push_back({{0, 1, 0}, {{0, 0.2f, {0, 1, 0}}, {1, 1, {0, 0, 1}}, {1, 1, {0, 0, 1}}}});
    emd::Vertex v2 = {{7, 6, 5}, {}, {{{0, 0, 1}, {}}}, {}};
    object.vertices = {v0, v1, v2};
    emd::Group group;
    group.positions = {{0, 1, 2}, {2, 1, 0}};
    group.normals = {{0, 0, 0}, {0, 1, 0}};
    object.groups = {group};
    mesh.objects = {object};
    return mesh;
}

// Bone 0 slides along x from 0 to 4 over the first key interval; bone 1 stands at (0, 3, 0)
// and turns about z from 0 to 180 degrees.
esa::Animation TwoBoneAnimation() {
    esa::Animation animation;
    animation.length = 100;
    animation.keyStep = 100;
    esa::Track hip, arm;
    hip.positions = {{0, {0, 0, 0}}, {100, {4, 0, 0}}};
    hip.rotations = {{0, {0, 0, 0, 1}}, {100, {0, 0, 0, 1}}};
    arm.positions = {{0, {0, 3, 0}}, {100, {0, 3, 0}}};
    arm.rotations = {{0, {0, 0, 0, 1}}, {100, {0, 0, 1, 0}}};
    animation.tracks = {hip, arm};
    return animation;
}

TEST(ModelAnimation, SkinningMovesVerticesByTheirBones) {
    Model model;
    ReadMesh(model, TwoBoneMesh());
    ASSERT_EQ(S_OK, LoadAnimation(model, TwoBoneAnimation()));
    ModelObject& object = model.objects[0];
    ASSERT_EQ(4, object.outputVertexCount);
    std::vector<ModelVertex> buffer(4);
    Model::WriteObjectVertices(object, buffer.data());
    const std::vector<ModelVertex> loaded = buffer;

    // At 50 ms bone 0 stands at (2, 0, 0) unturned and bone 1 is turned 90 degrees.
    model.SetAnimTime(50.0f);
    model.SampleBones();
    model.SkinObject(object, buffer.data());

    // v0: (0, 1, 0) + (2, 0, 0). Its normal (0, 0, -1) follows bone 0 unweighted; the third
    // set is (-1, 0, 0) x normal = (0, nz, -ny).
    ExpectVector(2, 1, 0, buffer[0].x, buffer[0].y, buffer[0].z, "v0 position");
    ExpectVector(0, 0, -1, buffer[0].nx, buffer[0].ny, buffer[0].nz, "v0 normal");
    ExpectVector(0, -1, 0, buffer[0].tx, buffer[0].ty, buffer[0].tz, "v0 third set");
    // v1: 0.5 x ((1, 0, 0) + (2, 0, 0)) + 0.5 x ((0, 1, 0) + (0, 3, 0)) = (1.5, 2, 0), on
    // both of its output vertices. Its first normal follows bone 1 alone: (1, 0, 0) turned
    // to (0, 1, 0); its second follows bone 0: (0, 1, 0).
    for (int r : {1, 2}) ExpectVector(1.5f, 2, 0, buffer[r].x, buffer[r].y, buffer[r].z, "v1 position");
    ExpectVector(0, 1, 0, buffer[1].nx, buffer[1].ny, buffer[1].nz, "v1 first normal");
    ExpectVector(0, 0, -1, buffer[1].tx, buffer[1].ty, buffer[1].tz, "v1 first third set");
    ExpectVector(0, 1, 0, buffer[2].nx, buffer[2].ny, buffer[2].nz, "v1 second normal");
    // v2 has no influence: its load-time record stays as it was.
    EXPECT_EQ(0, std::memcmp(&loaded[3], &buffer[3], sizeof(ModelVertex)));
    // Colours and coordinates are never touched.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(loaded[r].colour, buffer[r].colour);
        EXPECT_EQ(loaded[r].tu0, buffer[r].tu0);
    }
    ExpectVector(0, 1, 0, object.vertices[1].normals[0].skinnedNormal.x, object.vertices[1].normals[0].skinnedNormal.y,
                 object.vertices[1].normals[0].skinnedNormal.z, "skinned normal kept with the vertex");

    // At the length, bone 1 has turned 180 degrees: v1 = 0.5 x (5, 0, 0) + 0.5 x (-1, 3, 0).
    model.SetAnimTime(100.0f);
    model.SampleBones();
    model.SkinObject(object, buffer.data());
    ExpectVector(2, 1.5f, 0, buffer[1].x, buffer[1].y, buffer[1].z, "v1 at the end");
    ExpectVector(-1, 0, 0, buffer[1].nx, buffer[1].ny, buffer[1].nz, "v1 normal at the end");
}

TEST(ModelAnimation, AVertexWhoseInfluencesSumToZeroKeepsItsPosition) {
    emd::Mesh mesh = TwoBoneMesh();
    mesh.objects[0].vertices[0].influences[0].offset[1] = 0.0f; // at the origin of bone 0
    Model model;
    ReadMesh(model, mesh);
    ASSERT_EQ(S_OK, LoadAnimation(model, TwoBoneAnimation()));
    ModelObject& object = model.objects[0];
    std::vector<ModelVertex> buffer(object.outputVertexCount);
    Model::WriteObjectVertices(object, buffer.data());
    model.SetAnimTime(0.0f); // bone 0 at the origin: the sum is exactly zero
    model.SampleBones();
    model.SkinObject(object, buffer.data());
    ExpectVector(9, 9, 9, buffer[0].x, buffer[0].y, buffer[0].z, "kept");
    ExpectVector(0, 0, -1, buffer[0].nx, buffer[0].ny, buffer[0].nz, "normal still skinned");
}

} // namespace

// The two forms of the map. Both readers parse into a scratch copy and replace the live
// names and instances only when the whole file was good, so a bad file changes nothing.
// Save and SaveText write what the file gave for the two fields the run time moves: the
// animation start (animTime runs on) and the y of a ground instance (the ground rule sets it).
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/PlainFileName.h"
#include "scene/files/BinaryFields.h"
#include "scene/files/SafeFileWriter.h"
#include "scene/files/TextLines.h"
#include "scene/files/TextTokens.h"
#include "scene/map/SceneMap.h"

namespace {

struct ParsedModel {
    char meshName[kMapNameLength];
    char animName[kMapNameLength];
    int32_t alphaRef;
};

struct ParsedMap {
    int modelCount = 0;
    ParsedModel models[kMaxMapModels] = {};
    int instanceCount = 0;
    MapInstance instances[kMaxMapInstances] = {};
};

// The fields of one instance, in the order both forms store them.
template <typename Visit>
void VisitFileFields(MapInstance& in, Visit&& visit) {
    visit.Float(in.position.x);
    visit.Float(in.position.y);
    visit.Float(in.position.z);
    visit.Float(in.size);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) visit.Float(in.rotation.m[row][col]);
    visit.Float(in.fogStart);
    visit.Float(in.fogEnd);
    visit.Float(in.drawDistance);
    visit.Float(in.animTime);
    visit.Int(in.reserved1);
    visit.Int(in.groundFlag);
    visit.Float(in.trackOffset.x);
    visit.Float(in.trackOffset.y);
    visit.Float(in.trackOffset.z);
    visit.Int(in.track);
    visit.Int(in.startSegment);
    visit.Flag(in.cameraTarget);
    visit.Int(in.reserved2);
    visit.Int(in.editorFlagA);
    visit.Int(in.editorFlagB);
    visit.Int(in.modelIndex);
}

// The file's values of an instance: the loaded animation start and, for a ground instance,
// the loaded y.
MapInstance AsStored(const MapInstance& live) {
    MapInstance stored = live;
    stored.animTime = live.fileAnimStart;
    if (live.groundFlag == 1) stored.position.y = live.fileY;
    return stored;
}

// Checks a freshly read instance against the file's own models: false when its model does
// not exist (the instance is skipped). track and startSegment index another file, which may be
// loaded later or changed: they are kept as written, and their users check them. Keeps the
// file's values for Save.
bool FinishInstance(MapInstance& in, int modelCount) {
    if (in.modelIndex < 0 || in.modelIndex >= modelCount) return false;
    in.fileAnimStart = in.animTime;
    in.fileY = in.position.y;
    return true;
}

void CommitMap(SceneMap& map, const ParsedMap& parsed) {
    map.modelCount = parsed.modelCount;
    for (int m = 0; m < parsed.modelCount; ++m) {
        MapModel& model = map.models[m];
        std::strcpy(model.meshFolder, kMapMeshFolder);
        std::strcpy(model.animFolder, kMapMeshFolder);
        std::memcpy(model.meshName, parsed.models[m].meshName, kMapNameLength);
        std::memcpy(model.animName, parsed.models[m].animName, kMapNameLength);
        model.alphaRef = parsed.models[m].alphaRef;
    }
    map.instanceCount = parsed.instanceCount;
    for (int i = 0; i < parsed.instanceCount; ++i) map.instances[i] = parsed.instances[i];
    map.currentModel = 0;
    map.selectedInstance = -1;
}

struct BinaryFieldReader {
    ByteCursor& cursor;
    void Float(float& v) { v = ReadFloat32(cursor); }
    void Int(int32_t& v) { v = ReadInt32(cursor); }
    void Flag(int& v) { v = cursor.ReadU8() == 1 ? 1 : 0; }
};

struct BinaryFieldWriter {
    ByteWriter& out;
    void Float(float v) { out.Float32(v); }
    void Int(int32_t v) { out.Int32(v); }
    void Flag(int v) { out.U8(v ? 1 : 0); }
};

struct TextFieldReader {
    TextTokenReader& reader;
    bool ok = true;
    void Float(float& v) { ok = ok && reader.ReadFloat(v); }
    void Int(int32_t& v) { ok = ok && reader.ReadInt(v); }
    void Flag(int& v) {
        int32_t value = 0;
        Int(value);
        v = value;
    }
};

// One instance as 18 lines; the breaks fall after these fields.
struct TextFieldWriter {
    TextLineWriter& text;
    int field = 0;
    void Float(float v) { text.Float(v); Next(); }
    void Int(int32_t v) { text.Int(v); Next(); }
    void Flag(int v) { Int(v); }
    void Next() {
        static const bool kLineEndsAfter[] = {
            0, 0, 1,                                     // x y z
            1,                                           // size
            0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, // the four rows of rotation
            0, 1,                                        // fogStart fogEnd
            1, 1, 1, 1,                                  // drawDistance animTime reserved1 groundFlag
            0, 0, 1,                                     // trackOffset
            0, 1,                                        // track startSegment
            1, 1, 1, 1, 1};                              // cameraTarget reserved2 flags modelIndex
        if (kLineEndsAfter[field++]) text.EndLine();
    }
};

bool ReadTextName(TextTokenReader& reader, char* out) {
    return reader.ReadWord(out, kMapNameLength) && IsPlainFileName(out);
}

void WriteTextLine(TextLineWriter& text, const char* word) {
    text.Word(word);
    text.EndLine();
}

void WriteTextLine(TextLineWriter& text, int64_t value) {
    text.Int(value);
    text.EndLine();
}

} // namespace

HRESULT SceneMap::ParseFile(const void* data, size_t size) {
    ByteCursor cursor(data, size);
    const auto parsed = std::make_unique<ParsedMap>();
    const int32_t modelTotal = ReadInt32(cursor);
    if (cursor.failed || modelTotal < 0 || modelTotal > kMaxMapModels) return E_FAIL;
    parsed->modelCount = modelTotal;
    for (int m = 0; m < modelTotal; ++m) {
        ParsedModel& model = parsed->models[m];
        if (!ReadTerminatedName(cursor, model.meshName, kMapNameLength) ||
            !ReadTerminatedName(cursor, model.animName, kMapNameLength))
            return E_FAIL;
        model.alphaRef = ReadInt32(cursor);
    }
    const int32_t instanceTotal = ReadInt32(cursor);
    if (cursor.failed || instanceTotal < 0 || instanceTotal > kMaxMapInstances) return E_FAIL;
    for (int i = 0; i < instanceTotal; ++i) {
        MapInstance& instance = parsed->instances[parsed->instanceCount];
        instance = MapInstance{};
        VisitFileFields(instance, BinaryFieldReader{cursor});
        if (FinishInstance(instance, modelTotal)) ++parsed->instanceCount;
    }
    if (cursor.failed) return E_FAIL;
    CommitMap(*this, *parsed);
    return 0;
}

std::vector<uint8_t> SceneMap::Serialize() const {
    ByteWriter out;
    const int models = std::clamp(modelCount, 0, kMaxMapModels);
    out.Int32(models);
    for (int m = 0; m < models; ++m) {
        out.Name(this->models[m].meshName, kMapNameLength);
        out.Name(this->models[m].animName, kMapNameLength);
        out.Int32(this->models[m].alphaRef);
    }
    const int count = std::clamp(instanceCount, 0, kMaxMapInstances);
    out.Int32(count);
    for (int i = 0; i < count; ++i) {
        MapInstance stored = AsStored(instances[i]);
        VisitFileFields(stored, BinaryFieldWriter{out});
    }
    return out.Take();
}

HRESULT SceneMap::Save(const char* path) const {
    const std::vector<uint8_t> bytes = Serialize();
    return WriteFileReplacing(path, bytes.data(), bytes.size(), FileForm::Binary);
}

HRESULT SceneMap::SaveText(const char* path) const {
    TextLineWriter text;
    const int models = std::clamp(modelCount, 0, kMaxMapModels);
    WriteTextLine(text, models);
    for (int m = 0; m < models; ++m) {
        const MapModel& model = this->models[m];
        // A name the reader would not take back as one token would shift every later field.
        if (!IsSingleWord(model.meshName) || !IsSingleWord(model.animName)) return E_FAIL;
        WriteTextLine(text, model.meshName);
        WriteTextLine(text, model.animName);
        WriteTextLine(text, model.alphaRef);
    }
    const int count = std::clamp(instanceCount, 0, kMaxMapInstances);
    WriteTextLine(text, count);
    for (int i = 0; i < count; ++i) {
        MapInstance stored = AsStored(instances[i]);
        VisitFileFields(stored, TextFieldWriter{text});
    }
    const std::string& bytes = text.Text();
    return WriteFileReplacing(path, bytes.data(), bytes.size(), FileForm::Text);
}

HRESULT SceneMap::ParseText(const char* path) {
    TextTokenReader reader;
    const auto parsed = std::make_unique<ParsedMap>();
    int32_t modelTotal;
    if (!reader.LoadFile(path) || !reader.ReadInt(modelTotal) || modelTotal < 0 || modelTotal > kMaxMapModels)
        return E_FAIL;
    parsed->modelCount = modelTotal;
    for (int m = 0; m < modelTotal; ++m) {
        ParsedModel& model = parsed->models[m];
        if (!ReadTextName(reader, model.meshName) || !ReadTextName(reader, model.animName) ||
            !reader.ReadInt(model.alphaRef))
            return E_FAIL;
    }
    int32_t instanceTotal;
    if (!reader.ReadInt(instanceTotal) || instanceTotal < 0 || instanceTotal > kMaxMapInstances) return E_FAIL;
    for (int i = 0; i < instanceTotal; ++i) {
        MapInstance& instance = parsed->instances[parsed->instanceCount];
        instance = MapInstance{};
        TextFieldReader fields{reader};
        VisitFileFields(instance, fields);
        if (!fields.ok) return E_FAIL;
        if (FinishInstance(instance, modelTotal)) ++parsed->instanceCount;
    }
    CommitMap(*this, *parsed);
    return 0;
}

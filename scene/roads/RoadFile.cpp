// The two forms of the roads. Both readers parse into a scratch copy and replace the live
// roads only when the whole file was good, so a bad file changes nothing (and draws no
// random numbers).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "base/PlainFileName.h"
#include "scene/SceneRandom.h"
#include "scene/files/BinaryFields.h"
#include "scene/files/SafeFileWriter.h"
#include "scene/files/TextLines.h"
#include "scene/files/TextTokens.h"
#include "scene/roads/RoadManager.h"

namespace {

// The texture name is stored without its folder; "Texture/" + name + NUL must fit the
// texture reference's name.
size_t TextureNameField() { return kTextureNameLength - std::strlen(kRoadTextureFolder); }

// Written for a road without a texture name, so the text form keeps one word there.
const char kNoTextureName[] = "none";

struct ParsedRoad {
    uint16_t pointCount;
    char textureName[kTextureNameLength];
    float textureLength;
    uint8_t closed;
    RoadPoint points[kMaxRoadPoints];
};

struct ParsedRoads {
    int count = 0;
    ParsedRoad roads[kMaxRoads] = {};
};

void CommitRoads(RoadManager& manager, const ParsedRoads& parsed) {
    manager.roadCount = parsed.count;
    for (int r = 0; r < parsed.count; ++r) {
        const ParsedRoad& from = parsed.roads[r];
        Road& road = manager.roads[r];
        road.pointCount = from.pointCount;
        std::copy(from.points, from.points + kMaxRoadPoints, road.points);
        road.texture = TextureRef();
        std::strcpy(road.texture.name, from.textureName);
        std::strcpy(road.texture.folder, kRoadTextureFolder);
        // Zero, negative or not finite would put infinities or NaN in the ribbon's vertices;
        // any other length is kept as written.
        road.textureLength = std::isfinite(from.textureLength) && from.textureLength > 0.0f
                                 ? from.textureLength
                                 : kMinRoadTextureLength;
        road.selectedPoint = -1;
        road.closed = from.closed;
        // The next rebuild takes new pool slots.
        road.outlineBuffer = ResourceHandle();
        road.ribbonBuffer = ResourceHandle();
        road.segmentCount = WholeSegmentCount(road.pointCount);
        // Two draws per road, phase first, in road order.
        road.phase = SceneRandFraction() * 100.0f;
        road.speed = SceneRandFraction() * 0.1f + 0.05f;
    }
    manager.selectedRoad = parsed.count > 0 ? 0 : -1;
    manager.rebuildCount = 2;
}

int RoadsInUse(const RoadManager& manager) { return std::clamp(manager.roadCount, 0, kMaxRoads); }
int PointsInUse(const Road& road) { return std::min<int>(road.pointCount, kMaxRoadPoints); }

bool ReadBinaryRoad(ByteCursor& cursor, ParsedRoad& road) {
    road.pointCount = cursor.ReadLittleEndian16();
    cursor.Skip(2); // the writer's copy of the first point's low bytes
    if (cursor.failed || road.pointCount > kMaxRoadPoints) return false;
    if (!ReadTerminatedName(cursor, road.textureName, TextureNameField())) return false;
    road.textureLength = ReadFloat32(cursor);
    road.closed = ReadInt32(cursor) == 1 ? 1 : 0;
    for (int p = 0; p < road.pointCount; ++p) {
        RoadPoint& point = road.points[p];
        point.x = ReadFloat32(cursor);
        point.y = ReadFloat32(cursor);
        point.z = ReadFloat32(cursor);
        point.width = ReadFloat32(cursor);
    }
    return !cursor.failed;
}

bool ReadTextRoad(TextTokenReader& reader, ParsedRoad& road) {
    int32_t pointCount, closed;
    if (!reader.ReadInt(pointCount) || pointCount < 0 || pointCount > kMaxRoadPoints) return false;
    road.pointCount = static_cast<uint16_t>(pointCount);
    if (!reader.ReadWord(road.textureName, TextureNameField()) || !IsPlainFileName(road.textureName)) return false;
    if (!reader.ReadFloat(road.textureLength) || !reader.ReadInt(closed)) return false;
    road.closed = closed == 1 ? 1 : 0;
    for (int p = 0; p < pointCount; ++p) {
        RoadPoint& point = road.points[p];
        if (!reader.ReadFloat(point.x) || !reader.ReadFloat(point.y) || !reader.ReadFloat(point.z) ||
            !reader.ReadFloat(point.width))
            return false;
    }
    return true;
}

} // namespace

HRESULT RoadManager::ParseFile(const void* data, size_t size) {
    ByteCursor cursor(data, size);
    const int32_t count = ReadInt32(cursor);
    if (cursor.failed || count < 0 || count > kMaxRoads) return E_FAIL;
    const auto parsed = std::make_unique<ParsedRoads>();
    parsed->count = count;
    for (int r = 0; r < count; ++r)
        if (!ReadBinaryRoad(cursor, parsed->roads[r])) return E_FAIL;
    CommitRoads(*this, *parsed);
    return 0;
}

std::vector<uint8_t> RoadManager::Serialize() const {
    ByteWriter out;
    const int count = RoadsInUse(*this);
    out.Int32(count);
    for (int r = 0; r < count; ++r) {
        const Road& road = roads[r];
        const int pointCount = PointsInUse(road);
        out.U16(static_cast<uint16_t>(pointCount));
        // The reader skips these two bytes; the first point's low bytes keep written files
        // byte for byte what they were.
        uint32_t firstX = 0;
        if (pointCount > 0) std::memcpy(&firstX, &road.points[0].x, sizeof(firstX));
        out.U16(static_cast<uint16_t>(firstX));
        out.Name(road.texture.name, TextureNameField());
        out.Float32(road.textureLength);
        out.Int32(road.closed ? 1 : 0);
        for (int p = 0; p < pointCount; ++p) {
            out.Float32(road.points[p].x);
            out.Float32(road.points[p].y);
            out.Float32(road.points[p].z);
            out.Float32(road.points[p].width);
        }
    }
    return out.Take();
}

HRESULT RoadManager::SaveBinary(const char* path) {
    const std::vector<uint8_t> bytes = Serialize();
    return WriteFileReplacing(path, bytes.data(), bytes.size(), FileForm::Binary);
}

HRESULT RoadManager::ExportText() { return WriteText(kRoadTextPath); }

HRESULT RoadManager::WriteText(const char* path) const {
    TextLineWriter text;
    const int count = RoadsInUse(*this);
    text.Int(count);
    text.EndLine();
    for (int r = 0; r < count; ++r) {
        const Road& road = roads[r];
        const int pointCount = PointsInUse(road);
        const char* name = road.texture.name[0] ? road.texture.name : kNoTextureName;
        // A name the reader would not take back as one token would shift every later field.
        if (!IsSingleWord(name)) return E_FAIL;
        text.Int(pointCount);
        text.EndLine();
        text.Word(name);
        text.EndLine();
        text.Float(road.textureLength);
        text.EndLine();
        text.Int(road.closed ? 1 : 0);
        text.EndLine();
        for (int p = 0; p < pointCount; ++p) {
            text.Float(road.points[p].x);
            text.Float(road.points[p].y);
            text.Float(road.points[p].z);
            text.Float(road.points[p].width);
            text.EndLine();
        }
    }
    const std::string& bytes = text.Text();
    return WriteFileReplacing(path, bytes.data(), bytes.size(), FileForm::Text);
}

HRESULT RoadManager::ParseText(const char* path) {
    TextTokenReader reader;
    int32_t count;
    if (!reader.LoadFile(path) || !reader.ReadInt(count) || count < 0 || count > kMaxRoads) return E_FAIL;
    const auto parsed = std::make_unique<ParsedRoads>();
    parsed->count = count;
    for (int r = 0; r < count; ++r)
        if (!ReadTextRoad(reader, parsed->roads[r])) return E_FAIL;
    CommitRoads(*this, *parsed);
    return 0;
}

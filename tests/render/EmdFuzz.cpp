// libFuzzer target: any bytes as a .emd mesh. The reader must stay in bounds; a mesh it
// accepts must name only vertices, normals and coordinates that exist, and its buffers'
// contents must be writable within outputVertexCount with indices inside the buffer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Model model;
    if (!model.ReadMesh(data, size)) {
        if (model.objectCount != 0 || !model.objects.empty() || !model.materials.empty()) std::abort();
        return 0;
    }
    for (ModelObject& object : model.objects) {
        if (object.outputVertexCount > kMaxModelOutputVertices) std::abort();
        std::vector<ModelVertex> vertices(object.outputVertexCount);
        Model::WriteObjectVertices(object, vertices.data());
        for (const FaceGroup& group : object.groups) {
            if (group.material < -1 || group.material >= model.materialCount) std::abort();
            std::vector<uint16_t> indices(3 * static_cast<size_t>(group.triangleCount));
            Model::WriteGroupIndices(object, group, indices.data());
            for (uint16_t index : indices)
                if (index >= object.outputVertexCount) std::abort();
        }
    }
    model.ComputeBounds();
    model.UpdateScaleMatrix();
    model.UpdateWorldMatrix();
    return 0;
}

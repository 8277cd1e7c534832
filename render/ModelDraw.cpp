// Model::Render: the opaque face groups of every visible object, then the alpha ones,
// setting textures, address modes and lighting only when the material changes; then the
// optional axes marker. Device results are not examined.
#include <cmath>

#include <d3d8.h>

#include "render/BufferPool.h"
#include "render/Model.h"
#include "render/TextureManager.h"

namespace {

constexpr int kNoMaterialYet = -2; // distinct from -1, "no material"

// Shared by every DrawObject call of one Render, so a run of groups with the same material sets it
// once, even when the run crosses from one object to the next. callerLighting is the value read
// before anything was drawn.
struct RenderPassState {
    IDirect3DDevice8* device;
    DWORD callerLighting;
    int lastMaterial;
};

// An index outside the list, such as -1 or any index once Release has emptied it, unbinds the
// stage 0 texture and returns before materials is indexed.
void ApplyMaterial(const Model& model, RenderPassState& state, int materialIndex) {
    IDirect3DDevice8* device = state.device;
    if (materialIndex < 0 || materialIndex >= static_cast<int>(model.materials.size())) {
        device->SetTexture(0, nullptr);
        return;
    }
    const ModelMaterial& material = model.materials[materialIndex];
    g_TextureManager.SetTexture(0, material.texture1);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, material.tileU ? D3DTADDRESS_WRAP : D3DTADDRESS_MIRROR);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, material.tileV ? D3DTADDRESS_WRAP : D3DTADDRESS_MIRROR);
    if (model.secondStage) g_TextureManager.SetTexture(1, material.texture2);
    // A light-mapped material carries its lighting in the second texture.
    device->SetRenderState(D3DRS_LIGHTING, material.texture2.name[0] ? FALSE : state.callerLighting);
}

// Both passes walk the same groups, and pass picks those whose alpha flag equals it: 0 for opaque
// groups, 1 for the ones ReadGroup marked by texture name.
void DrawObject(Model& model, RenderPassState& state, const ModelObject& object, uint8_t pass) {
    // An object whose buffer cannot be set would draw the previous stream's vertices.
    if (FAILED(g_BufferPool.SetStream(0, object.vertexBuffer.id))) return;
    if (model.vertexShader) state.device->SetVertexShader(model.vertexShader);
    for (const FaceGroup& group : object.groups) {
        if (group.triangleCount <= 0 || group.alpha != pass) continue;
        // The counter is 16 bits and wraps: 65530 plus a group of 10 triangles gives 4.
        model.trianglesDrawn = static_cast<uint16_t>(model.trianglesDrawn + group.triangleCount);
        // The index is remembered even when ApplyMaterial only unbound the texture, so a run of -1
        // groups unbinds once. Render starts from kNoMaterialYet so that a first group of -1 still
        // unbinds the caller's texture.
        if (model.texturesOn && group.material != state.lastMaterial) {
            ApplyMaterial(model, state, group.material);
            state.lastMaterial = group.material;
        }
        g_BufferPool.SetIndices(group.indexBuffer.id);
        state.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, object.outputVertexCount, 0,
                                           group.triangleCount);
    }
}

// Pass 1 turns on ordinary source-alpha blending, and the alpha test with the model's own
// reference value. Pass 0 touches blending only if blendInOpaquePass asks for it; EndPass must get
// the same pass number to undo it.
void BeginPass(const Model& model, IDirect3DDevice8* device, int pass) {
    if (pass == 0) {
        if (model.blendInOpaquePass) device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        return;
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(model.alphaRef));
}

// States return to fixed values, not to saved ones: after pass 1 the destination blend is
// D3DBLEND_ONE whatever the caller had.
void EndPass(const Model& model, IDirect3DDevice8* device, int pass) {
    if (pass == 0) {
        if (model.blendInOpaquePass) device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return;
    }
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

// Runs after Render has put the caller's world matrix back, because BuildAxesGizmo has already
// added the model position to the vertices. With the depth test off the marker shows through the
// model.
void DrawAxes(const Model& model, IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    DWORD fog = FALSE;
    device->GetRenderState(D3DRS_FOGENABLE, &fog);
    if (fog) device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetTexture(0, nullptr);
    // Without the axes buffer in the stream the draw would read whatever stream came before.
    if (SUCCEEDED(g_BufferPool.SetStream(0, model.axesBuffer.id))) {
        device->DrawPrimitive(D3DPT_LINELIST, 0, 3);
        // The highlight copies start at 6: x at 6, z at 8, y at 10.
        static const int kHighlightStart[4] = {-1, 6, 10, 8};
        // Any other selectedAxis, such as 0, draws no highlight, so the -1 entry is never used as
        // a start vertex.
        if (model.selectedAxis >= 1 && model.selectedAxis <= 3)
            device->DrawPrimitive(D3DPT_LINELIST, kHighlightStart[model.selectedAxis], 1);
    }
    if (fog) device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
}

} // namespace

void Model::Render(IDirect3DDevice8* device) {
    RenderPassState state;
    state.device = device;
    state.callerLighting = TRUE;
    device->GetRenderState(D3DRS_LIGHTING, &state.callerLighting);
    D3DMATRIX callerWorld;
    device->GetTransform(D3DTS_WORLD, &callerWorld);
    device->SetTransform(D3DTS_WORLD, &world);
    state.lastMaterial = kNoMaterialYet;
    trianglesDrawn = 0;

    for (uint8_t pass = 0; pass < 2; ++pass) {
        BeginPass(*this, device, pass);
        for (int i = 0; i < objectCount; ++i) {
            const ModelObject& object = objects[i];
            // ComputeBounds skips objects without vertices, so this test must come before
            // ObjectInView, which reads the object's box.
            if (object.vertices.empty() || object.outputVertexCount == 0) continue;
            if (!ObjectInView(i)) continue;
            // Rewrites every object's buffer and clears the flag: once per call, at the
            // first object that is drawn.
            if (skinDirty == 1) UpdateSkin();
            DrawObject(*this, state, object, pass);
        }
        EndPass(*this, device, pass);
    }

    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetTexture(1, nullptr);
    device->SetRenderState(D3DRS_LIGHTING, state.callerLighting);
    device->SetTransform(D3DTS_WORLD, &callerWorld);

    if (showAxes == 1) {
        BuildAxesGizmo();
        DrawAxes(*this, device);
    }
}

// Fills 12 vertices: a coloured set at 0 and a magenta set at 6, with two vertices per axis. Axis
// 2 of copy 1 lands at 6 + 4 = 10 and 11. Each arm is a quarter of the scaled box diagonal:
// diagonal 40 and scaleRatio 2 give 20.
void Model::BuildAxesGizmo() {
    SceneVertex* v = static_cast<SceneVertex*>(g_BufferPool.LockVertexBuffer(axesBuffer.id));
    if (!v) return;
    const D3DXVECTOR3 diagonal = boxMax - boxMin;
    const float length = std::sqrt(diagonal.x * diagonal.x + diagonal.y * diagonal.y + diagonal.z * diagonal.z) *
                         scaleRatio / 4.0f;
    // The order is x, z, y, which is why kHighlightStart maps axis 2 to 10 and axis 3 to 8.
    const D3DXVECTOR3 ends[3] = {D3DXVECTOR3(length, 0, 0), D3DXVECTOR3(0, 0, length), D3DXVECTOR3(0, length, 0)};
    const D3DCOLOR colours[3] = {0xFF00FFFF, 0xFFFFFF00, 0xFFFFFFFF};
    for (int axis = 0; axis < 3; ++axis) {
        for (int copy = 0; copy < 2; ++copy) {
            SceneVertex& from = v[6 * copy + 2 * axis];
            SceneVertex& to = v[6 * copy + 2 * axis + 1];
            from.x = position.x + ends[axis].x;
            from.y = position.y + ends[axis].y;
            from.z = position.z + ends[axis].z;
            to.x = position.x;
            to.y = position.y;
            to.z = position.z;
            from.colour = to.colour = copy ? 0xFFFF00FF : colours[axis];
        }
    }
    g_BufferPool.UnlockVertexBuffer(axesBuffer.id);
}

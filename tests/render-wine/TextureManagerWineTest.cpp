// The texture table on a real Direct3D 8 device, fed from a packed archive carried as
// the test program's own media resource.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FailingCreateTexture.h"
#include "FailingDevice.h"
#include "TestDevice.h"
#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "render/BufferPool.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"

namespace {

const char kFolder[] = "media/";

struct WarningRecord {
    std::vector<std::string> texts;
    std::vector<std::string> captions;
};
WarningRecord g_warnings;

void RecordWarning(HWND, const char* text, const char* caption) {
    g_warnings.texts.push_back(text);
    g_warnings.captions.push_back(caption);
}

// A member of the test archive.
std::vector<char> Member(const char* name) {
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char* data = nullptr;
    unsigned size = 0;
    const std::string path = std::string(kFolder) + name;
    if (!ArchiveExtractFile(&data, &size, path.c_str(), &archive, kMediaArchivePassword)) return {};
    std::vector<char> bytes(data, data + size);
    std::free(data);
    return bytes;
}

class TextureManagerTest : public DeviceSuite {
protected:
    void SetUp() override {
        DeviceSuite::SetUp();
        if (HasFatalFailure()) return;
        g_warnings = WarningRecord();
        textures = std::make_unique<TextureManager>();
        textures->SetWarningHandler(RecordWarning);
        textures->Init(display.d3d, display.device, display.backBufferFormat, display.window);
    }

    void TearDown() override { textures->ReleaseAll(); }

    TextureRef Load(const char* member, const char* name, bool reuse = true) {
        const std::vector<char> bytes = Member(member);
        EXPECT_FALSE(bytes.empty()) << member << " is missing from the test archive";
        return textures->LoadFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), name, kFolder, reuse);
    }
    TextureRef Load(const char* member) { return Load(member, member); }

    IDirect3DTexture8* TextureOf(int index) { return textures->Entry(index)->texture; }

    // What stage 0 holds after SetTexture (the reference GetTexture adds is dropped).
    IDirect3DBaseTexture8* StageTexture() {
        IDirect3DBaseTexture8* current = nullptr;
        display.device->GetTexture(0, &current);
        if (current) current->Release();
        return current;
    }

    D3DSURFACE_DESC TopLevel(int index) {
        D3DSURFACE_DESC desc = {};
        TextureOf(index)->GetLevelDesc(0, &desc);
        return desc;
    }

    std::unique_ptr<TextureManager> textures;
};

TEST_F(TextureManagerTest, InitChoosesCompressedAndRetryFormats) {
    // Measured on this Wine: DXT1/3/5 are offered, DXT5 comes first in the order of preference.
    EXPECT_TRUE(textures->DxtSupported());
    EXPECT_EQ(D3DFMT_DXT5, textures->DxtFormat());
    EXPECT_EQ(D3DFMT_A1R5G5B5, textures->FallbackFormat());

    // Without the Direct3D object no format can be tested: no DXT, and the untested R5G6B5 retry.
    TextureManager bare;
    bare.Init(nullptr, display.device, display.backBufferFormat, display.window);
    EXPECT_FALSE(bare.DxtSupported());
    EXPECT_EQ(D3DFMT_R5G6B5, bare.FallbackFormat());
}

TEST_F(TextureManagerTest, UnboundTableLoadsNothing) {
    TextureManager unbound;
    const std::vector<char> bytes = Member("red.jpg");
    const TextureRef ref = unbound.LoadFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), "red.jpg",
                                                  kFolder, true);
    EXPECT_EQ(-1, ref.index);
    EXPECT_STREQ("red.jpg", ref.name);
    EXPECT_STREQ(kFolder, ref.folder);
    EXPECT_EQ(0, unbound.Count());
    unbound.SetTexture(0, ref); // no device: nothing happens
}

TEST_F(TextureManagerTest, ReuseByNameAndFolder) {
    const TextureRef first = Load("red.jpg");
    const TextureRef again = Load("red.jpg");
    EXPECT_EQ(0, first.index);
    EXPECT_EQ(0, again.index);
    EXPECT_EQ(1, textures->Count());
    EXPECT_EQ(1, Load("red.jpg", "red.jpg", false).index);

    const std::vector<char> bytes = Member("red.jpg");
    const TextureRef otherFolder =
        textures->LoadFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), "red.jpg", "Texture/", true);
    EXPECT_EQ(2, otherFolder.index);
    EXPECT_EQ(3, textures->Count());
    EXPECT_EQ(-1, textures->LoadFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), "", kFolder, true).index);
}

TEST_F(TextureManagerTest, FormatFollowsTheName) {
    const int jpeg = Load("red.jpg").index;
    const int targa = Load("green.tga").index;
    const int bitmap = Load("blue.bmp").index;
    const int shortName = Load("red.jpg", "ab").index; // two characters: an image
    for (int index : {jpeg, targa, bitmap, shortName}) {
        ASSERT_GE(index, 0);
        ASSERT_NE(nullptr, TextureOf(index));
        EXPECT_TRUE(textures->Entry(index)->loaded);
        EXPECT_EQ(5u, TextureOf(index)->GetLevelCount()) << "16 x 16 has a chain of five levels";
        EXPECT_EQ(D3DPOOL_MANAGED, TopLevel(index).Pool);
    }
    EXPECT_EQ(D3DFMT_DXT5, TopLevel(jpeg).Format);
    EXPECT_EQ(D3DFMT_DXT5, TopLevel(bitmap).Format);
    EXPECT_EQ(D3DFMT_DXT5, TopLevel(shortName).Format);
    // A name ending in 'a' keeps the image's own format.
    const D3DFORMAT own = TopLevel(targa).Format;
    EXPECT_TRUE(own == D3DFMT_X8R8G8B8 || own == D3DFMT_A8R8G8B8 || own == D3DFMT_R8G8B8) << own;
    EXPECT_TRUE(g_warnings.texts.empty());
}

TEST_F(TextureManagerTest, BrokenImageWarnsOnceAndKeepsItsEntry) {
    const TextureRef broken = Load("truncated.jpg");
    ASSERT_EQ(0, broken.index);
    EXPECT_EQ(nullptr, TextureOf(0));
    EXPECT_FALSE(textures->Entry(0)->loaded);
    ASSERT_EQ(1u, g_warnings.texts.size());
    EXPECT_EQ("Texture truncated.jpg not loaded. There why some objects will be white color.", g_warnings.texts[0]);
    EXPECT_EQ("Warning!", g_warnings.captions[0]);

    EXPECT_EQ(0, Load("truncated.jpg").index); // reused: no second attempt, no second box
    EXPECT_EQ(1u, g_warnings.texts.size());

    textures->SetTexture(0, TextureRef());
    const TextureRef green = Load("green.tga");
    textures->SetTexture(0, green);
    textures->SetTexture(0, broken); // an entry without texture clears the stage
    EXPECT_EQ(nullptr, StageTexture());
}

TEST_F(TextureManagerTest, OutOfVideoMemoryHasItsOwnWarning) {
    FailingDevice refusing;
    TextureManager starved;
    starved.SetWarningHandler(RecordWarning);
    starved.Init(display.d3d, refusing.Device(), display.backBufferFormat, display.window);
    const std::vector<char> bytes = Member("red.jpg");
    const TextureRef ref = starved.LoadFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), "red.jpg",
                                                  kFolder, true);
    EXPECT_EQ(0, ref.index);
    ASSERT_EQ(1u, g_warnings.texts.size());
    EXPECT_EQ("Not enought video memory to load red.jpg. There why some objects will be white color.",
              g_warnings.texts[0]);
}

TEST_F(TextureManagerTest, RefusedImageIsRetriedAt256InSixteenBits) {
    const HRESULT refusedOnce[] = {D3DERR_OUTOFVIDEOMEMORY};
    FailNextCreateTextures(display.device, refusedOnce, 1);
    const TextureRef ref = Load("red.jpg");
    RestoreCreateTexture(display.device);
    ASSERT_EQ(0, ref.index);
    ASSERT_NE(nullptr, TextureOf(0));
    EXPECT_TRUE(textures->Entry(0)->loaded);
    const D3DSURFACE_DESC top = TopLevel(0);
    EXPECT_EQ(256u, top.Width);
    EXPECT_EQ(256u, top.Height);
    EXPECT_EQ(D3DFMT_A1R5G5B5, top.Format);
    EXPECT_EQ(D3DPOOL_MANAGED, top.Pool);
    EXPECT_EQ(9u, TextureOf(0)->GetLevelCount());
    EXPECT_TRUE(g_warnings.texts.empty());
}

TEST_F(TextureManagerTest, WarningTextFollowsTheRetrysResult) {
    const struct {
        HRESULT first, retry;
        const char* text;
    } cases[] = {
        {D3DERR_INVALIDCALL, D3DERR_OUTOFVIDEOMEMORY,
         "Not enought video memory to load red.jpg. There why some objects will be white color."},
        {D3DERR_OUTOFVIDEOMEMORY, D3DERR_INVALIDCALL,
         "Texture red.jpg not loaded. There why some objects will be white color."},
    };
    for (const auto& c : cases) {
        g_warnings = WarningRecord();
        const HRESULT refusals[] = {c.first, c.retry};
        FailNextCreateTextures(display.device, refusals, 2);
        const TextureRef ref = Load("red.jpg", "red.jpg", false);
        RestoreCreateTexture(display.device);
        ASSERT_GE(ref.index, 0);
        EXPECT_EQ(nullptr, TextureOf(ref.index));
        EXPECT_FALSE(textures->Entry(ref.index)->loaded);
        ASSERT_EQ(1u, g_warnings.texts.size());
        EXPECT_EQ(c.text, g_warnings.texts[0]);
        EXPECT_EQ("Warning!", g_warnings.captions[0]);
    }
}

TEST_F(TextureManagerTest, FullTableAndOverlongNamesAreRefused) {
    const std::vector<char> bytes = Member("frame_a.tga");
    const unsigned size = static_cast<unsigned>(bytes.size());
    for (int i = 0; i < kMaxTextures; ++i)
        ASSERT_EQ(i, textures->LoadFromMemory(bytes.data(), size, "frame_a.tga", kFolder, false).index);
    EXPECT_EQ(-1, textures->LoadFromMemory(bytes.data(), size, "frame_a.tga", kFolder, false).index);
    const std::vector<char> list = Member("blink.ifl");
    EXPECT_EQ(-1, textures->LoadFromMemory(list.data(), static_cast<unsigned>(list.size()), "x.ifl", kFolder, false).index);
    EXPECT_EQ(kMaxTextures, textures->Count());
    // Reuse still finds the entries already there.
    EXPECT_EQ(0, textures->LoadFromMemory(bytes.data(), size, "frame_a.tga", kFolder, true).index);
    EXPECT_TRUE(g_warnings.texts.empty());

    TextureManager fresh;
    fresh.Init(display.d3d, display.device, display.backBufferFormat, display.window);
    const std::string longName(kTextureNameLength, 'n');
    EXPECT_EQ(-1, fresh.LoadFromMemory(bytes.data(), size, longName.c_str(), kFolder, true).index);
    EXPECT_EQ(-1, fresh.LoadFromMemory(bytes.data(), size, "a.tga", longName.c_str(), true).index);
    EXPECT_EQ(0, fresh.Count());
}

TEST_F(TextureManagerTest, AnimatedListStepsThroughItsFrames) {
    const TextureRef list = Load("blink.ifl", "BLINK.IFL");
    ASSERT_GE(list.index, 0);
    const TextureEntry* entry = textures->Entry(list.index);
    EXPECT_EQ(kTextureAnimatedList, entry->kind);
    EXPECT_TRUE(entry->loaded);
    EXPECT_EQ(nullptr, entry->texture);
    ASSERT_EQ(2u, entry->frames.size());
    const int a = entry->frames[0].texture.index;
    const int b = entry->frames[1].texture.index;
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_STREQ("frame_a.tga", textures->Entry(a)->name);
    EXPECT_EQ(5.0f, entry->frames[1].duration);

    // Steps of the clock (ms) and the frame they leave on the stage.
    const struct {
        float elapsed;
        int frame;
    } steps[] = {{0, a}, {499, a}, {1, b}, {499, b}, {1, b}, {1, a}, {1500, b}};
    for (const auto& step : steps) {
        textures->Animate(step.elapsed);
        textures->SetTexture(0, list);
        EXPECT_EQ(TextureOf(step.frame), StageTexture()) << "after " << step.elapsed << " ms, time " << entry->time;
    }
    // Loading the list again with reuse gives the same entry; its frames were shared.
    EXPECT_EQ(list.index, Load("blink.ifl", "BLINK.IFL").index);
    EXPECT_EQ(a, Load("frame_a.tga").index);
}

TEST_F(TextureManagerTest, ListNamingAListOrAMissingImageKeepsEmptyFrames) {
    const TextureRef list = Load("nested.ifl");
    ASSERT_GE(list.index, 0);
    const TextureEntry* entry = textures->Entry(list.index);
    ASSERT_EQ(3u, entry->frames.size());
    EXPECT_GE(entry->frames[0].texture.index, 0);
    EXPECT_EQ(-1, entry->frames[1].texture.index); // a list inside a list is refused
    EXPECT_EQ(-1, entry->frames[2].texture.index); // not in the archive
    EXPECT_EQ(2, textures->Count());               // the list and frame_a only

    textures->Animate(300); // time 3: the refused frame is current
    textures->SetTexture(0, Load("green.tga"));
    textures->SetTexture(0, list);
    EXPECT_EQ(nullptr, StageTexture());
}

TEST_F(TextureManagerTest, StageRulesAndReleaseAll) {
    const TextureRef green = Load("green.tga");
    textures->SetTexture(0, green);
    EXPECT_EQ(TextureOf(green.index), StageTexture());

    TextureRef beyond = green;
    beyond.index = textures->Count();
    textures->SetTexture(0, beyond); // no such entry: the stage keeps its texture
    EXPECT_EQ(TextureOf(green.index), StageTexture());
    textures->SetTexture(8, green); // no such stage
    textures->SetTexture(0, TextureRef());
    EXPECT_EQ(nullptr, StageTexture());

    textures->ReleaseAll();
    EXPECT_EQ(nullptr, TextureOf(green.index));
    EXPECT_FALSE(textures->Entry(green.index)->loaded);
    EXPECT_EQ(1, textures->Count());
    display.device->SetTexture(0, nullptr);
    textures->SetTexture(0, green); // a released entry clears the stage
    EXPECT_EQ(nullptr, StageTexture());
}

TEST_F(TextureManagerTest, TexturedQuadIsDrawn) {
    BufferPool pool;
    pool.Init(display.device, display.window);
    ResourceHandle quad;
    ASSERT_EQ(S_OK, pool.CreateVertexBuffer(&quad, kScreenVertexFvf, 4));
    const ScreenVertex initial(D3DXVECTOR3(0, 0, 0.5f), 1.0f, 0, 0, 0);
    const ScreenVertex seed[4] = {initial, initial, initial, initial};
    ASSERT_EQ(S_OK, pool.FillVertexBuffer(quad.id, seed, sizeof(seed)));
    ASSERT_EQ(S_OK, pool.WriteScreenQuad(quad.id, 0, 0, 0.5f, 1, D3DCOLOR_XRGB(255, 255, 255), 0, 0, 1, 1));

    const TextureRef list = Load("blink.ifl");
    const struct {
        float elapsed;
        DWORD colour;
    } frames[] = {{0, 0xFFFF00}, {500, 0x00FFFF}};
    for (const auto& frame : frames) {
        textures->Animate(frame.elapsed);
        display.BeginFrame();
        textures->SetTexture(0, list);
        ASSERT_EQ(S_OK, pool.SetStream(0, quad.id));
        ASSERT_EQ(S_OK, display.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
        display.EndFrame();
        EXPECT_EQ(frame.colour, display.ReadPixel(16, 32));
        EXPECT_EQ(0u, display.ReadPixel(48, 32)); // right of the quad
    }
}

} // namespace

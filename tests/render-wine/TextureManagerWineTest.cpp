// The texture table on a real Direct3D 8 device, fed from a packed archive carried as
// the test program's own media resource, and from files the tests write to disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Serves twice: as the path prefix of the archive's members and as the folder the table files its
// entries under.
const char kFolder[] = "media/";

// Both vectors grow in step, so the same index in each belongs to the same warning.
struct WarningRecord {
    std::vector<std::string> texts;
    std::vector<std::string> captions;
};
// Global because the handler is a plain function without a context argument. SetUp empties it, so
// a test counts its warnings from zero.
WarningRecord g_warnings;

void RecordWarning(HWND, const char* text, const char* caption) {
    g_warnings.texts.push_back(text);
    g_warnings.captions.push_back(caption);
}

// A member of the test archive.
std::vector<char> Member(const char* name) {
    // The archive is loaded from the resource anew on each call, so no reading state carries over
    // from one member to the next.
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char* data = nullptr;
    unsigned size = 0;
    const std::string path = std::string(kFolder) + name;
    if (!ArchiveExtractFile(&data, &size, path.c_str(), &archive, kMediaArchivePassword)) return {};
    // The extracted block is the caller's and goes back through free; the vector keeps its own
    // copy. An empty vector means the member could not be extracted.
    std::vector<char> bytes(data, data + size);
    std::free(data);
    return bytes;
}

// Gives each test a new, empty table on the device the suite shares. Indices therefore start at 0,
// and the tests rely on that when they expect exact numbers.
class TextureManagerTest : public DeviceSuite {
protected:
    void SetUp() override {
        DeviceSuite::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so its failure has to be
        // looked up here before the device is used.
        if (HasFatalFailure()) return;
        g_warnings = WarningRecord();
        textures = std::make_unique<TextureManager>();
        textures->SetWarningHandler(RecordWarning);
        textures->Init(display.d3d, display.device, display.backBufferFormat, display.window);
    }

    void TearDown() override { textures->ReleaseAll(); }

    // The member picks the bytes and the name is what the table sees. They differ where a test
    // wants known bytes under another name, as with red.jpg loaded as "ab".
    TextureRef Load(const char* member, const char* name, bool reuse = true) {
        const std::vector<char> bytes = Member(member);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a
        // failure the load still goes on, with zero bytes.
        EXPECT_FALSE(bytes.empty()) << member << " is missing from the test archive";
        return textures->LoadFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), name, kFolder, reuse);
    }
    TextureRef Load(const char* member) { return Load(member, member); }

    // The entry's own pointer without an added reference, so callers must not release it.
    IDirect3DTexture8* TextureOf(int index) { return textures->Entry(index)->texture; }

    // What stage 0 holds after SetTexture (the reference GetTexture adds is dropped).
    IDirect3DBaseTexture8* StageTexture() {
        // Starts as null, so an empty stage reads as null. The result is for comparing with an
        // entry's pointer and carries no reference of its own.
        IDirect3DBaseTexture8* current = nullptr;
        display.device->GetTexture(0, &current);
        if (current) current->Release();
        return current;
    }

    // The entry must have a texture, for the pointer is not checked. If the query fails, the
    // description stays all zero.
    D3DSURFACE_DESC TopLevel(int index) {
        D3DSURFACE_DESC desc = {};
        TextureOf(index)->GetLevelDesc(0, &desc);
        return desc;
    }

    std::unique_ptr<TextureManager> textures;
};

// Later tests build on these two formats: DXT5 is what compressed images come out as, and A1R5G5B5
// is what a refused image is retried in.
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
    // The index alone tells of the refusal: name and folder are filled in as for a successful
    // load, and no entry is added.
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
    // With reuse off, an equal name and folder still get a new entry, here the second.
    EXPECT_EQ(1, Load("red.jpg", "red.jpg", false).index);

    const std::vector<char> bytes = Member("red.jpg");
    const TextureRef otherFolder =
        textures->LoadFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), "red.jpg", "Texture/", true);
    // Same bytes and same name under another folder are no match, so this becomes the third entry
    // even with reuse on.
    EXPECT_EQ(2, otherFolder.index);
    EXPECT_EQ(3, textures->Count());
    // An empty name is refused although the image bytes are good.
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
        // The levels are 16, 8, 4, 2 and 1 pixels wide.
        EXPECT_EQ(5u, TextureOf(index)->GetLevelCount()) << "16 x 16 has a chain of five levels";
        EXPECT_EQ(D3DPOOL_MANAGED, TopLevel(index).Pool);
    }
    EXPECT_EQ(D3DFMT_DXT5, TopLevel(jpeg).Format);
    EXPECT_EQ(D3DFMT_DXT5, TopLevel(bitmap).Format);
    EXPECT_EQ(D3DFMT_DXT5, TopLevel(shortName).Format);
    // A name ending in 'a' keeps the image's own format.
    const D3DFORMAT own = TopLevel(targa).Format;
    // Which uncompressed format the loader picks is left open; the point is that this image does
    // not become DXT5 as the other three do.
    EXPECT_TRUE(own == D3DFMT_X8R8G8B8 || own == D3DFMT_A8R8G8B8 || own == D3DFMT_R8G8B8) << own;
    EXPECT_TRUE(g_warnings.texts.empty());
}

TEST_F(TextureManagerTest, BrokenImageWarnsOnceAndKeepsItsEntry) {
    const TextureRef broken = Load("truncated.jpg");
    ASSERT_EQ(0, broken.index);
    // A failed image still uses up an index. The entry is told apart by its null texture and its
    // loaded flag, not by an index of -1.
    EXPECT_EQ(nullptr, TextureOf(0));
    EXPECT_FALSE(textures->Entry(0)->loaded);
    ASSERT_EQ(1u, g_warnings.texts.size());
    EXPECT_EQ("Texture truncated.jpg not loaded. There why some objects will be white color.", g_warnings.texts[0]);
    EXPECT_EQ("Warning!", g_warnings.captions[0]);

    EXPECT_EQ(0, Load("truncated.jpg").index); // reused: no second attempt, no second box
    EXPECT_EQ(1u, g_warnings.texts.size());

    textures->SetTexture(0, TextureRef());
    const TextureRef green = Load("green.tga");
    // Puts a real texture on the stage first, so that the null found afterwards shows that the
    // broken entry cleared it and did not just leave an empty stage empty.
    textures->SetTexture(0, green);
    textures->SetTexture(0, broken); // an entry without texture clears the stage
    EXPECT_EQ(nullptr, StageTexture());
}

TEST_F(TextureManagerTest, OutOfVideoMemoryHasItsOwnWarning) {
    FailingDevice refusing;
    TextureManager starved;
    // Both tables report to the same record, so the warning of this second table is found in
    // g_warnings too.
    starved.SetWarningHandler(RecordWarning);
    starved.Init(display.d3d, refusing.Device(), display.backBufferFormat, display.window);
    const std::vector<char> bytes = Member("red.jpg");
    const TextureRef ref = starved.LoadFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), "red.jpg",
                                                  kFolder, true);
    EXPECT_EQ(0, ref.index);
    ASSERT_EQ(1u, g_warnings.texts.size());
    // The texts are compared letter by letter, spelling included, so a change to the wording in
    // the table needs the same change here.
    EXPECT_EQ("Not enought video memory to load red.jpg. There why some objects will be white color.",
              g_warnings.texts[0]);
}

TEST_F(TextureManagerTest, RefusedImageIsRetriedAt256InSixteenBits) {
    // One refusal is queued: the first texture creation fails and the second, which is the retry,
    // reaches the device.
    const HRESULT refusedOnce[] = {D3DERR_OUTOFVIDEOMEMORY};
    FailNextCreateTextures(display.device, refusedOnce, 1);
    const TextureRef ref = Load("red.jpg");
    // Comes before the ASSERTs, because a failed one leaves the test and the shared device would
    // stay altered for the tests after it.
    RestoreCreateTexture(display.device);
    ASSERT_EQ(0, ref.index);
    ASSERT_NE(nullptr, TextureOf(0));
    EXPECT_TRUE(textures->Entry(0)->loaded);
    const D3DSURFACE_DESC top = TopLevel(0);
    // The retry uses a fixed size and not the image's own: the 16 x 16 picture is scaled up to 256
    // x 256.
    EXPECT_EQ(256u, top.Width);
    EXPECT_EQ(256u, top.Height);
    EXPECT_EQ(D3DFMT_A1R5G5B5, top.Format);
    EXPECT_EQ(D3DPOOL_MANAGED, top.Pool);
    // From 256 down to 1 there are nine levels, since 256 is 2 to the 8th.
    EXPECT_EQ(9u, TextureOf(0)->GetLevelCount());
    EXPECT_TRUE(g_warnings.texts.empty());
}

// Both attempts fail with different codes, and the text must follow the second. Invalid call and
// then out of memory gives the memory text; the other way round gives the plain one.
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
        // Reuse is off because the second case would otherwise get the failed entry of the first
        // back without an attempt, and no warning would come.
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
    // Reuse is off so that the same name fills one entry after another, up to index kMaxTextures -
    // 1.
    for (int i = 0; i < kMaxTextures; ++i)
        ASSERT_EQ(i, textures->LoadFromMemory(bytes.data(), size, "frame_a.tga", kFolder, false).index);
    // A full table refuses without a warning, unlike an image that fails to load.
    EXPECT_EQ(-1, textures->LoadFromMemory(bytes.data(), size, "frame_a.tga", kFolder, false).index);
    const std::vector<char> list = Member("blink.ifl");
    // A list needs an entry of its own besides those of its frames, so it is refused as well.
    EXPECT_EQ(-1, textures->LoadFromMemory(list.data(), static_cast<unsigned>(list.size()), "x.ifl", kFolder, false).index);
    EXPECT_EQ(kMaxTextures, textures->Count());
    // Reuse still finds the entries already there.
    EXPECT_EQ(0, textures->LoadFromMemory(bytes.data(), size, "frame_a.tga", kFolder, true).index);
    EXPECT_TRUE(g_warnings.texts.empty());

    TextureManager fresh;
    fresh.Init(display.d3d, display.device, display.backBufferFormat, display.window);
    // A name of exactly kTextureNameLength characters is already too long. The limit holds for the
    // folder just as for the name, and a refusal adds no entry.
    const std::string longName(kTextureNameLength, 'n');
    EXPECT_EQ(-1, fresh.LoadFromMemory(bytes.data(), size, longName.c_str(), kFolder, true).index);
    EXPECT_EQ(-1, fresh.LoadFromMemory(bytes.data(), size, "a.tga", longName.c_str(), true).index);
    EXPECT_EQ(0, fresh.Count());
}

TEST_F(TextureManagerTest, AnimatedListStepsThroughItsFrames) {
    // The name is in capitals on purpose: the ending that marks a list is matched whatever its
    // case.
    const TextureRef list = Load("blink.ifl", "BLINK.IFL");
    ASSERT_GE(list.index, 0);
    const TextureEntry* entry = textures->Entry(list.index);
    EXPECT_EQ(kTextureAnimatedList, entry->kind);
    EXPECT_TRUE(entry->loaded);
    // A list has no texture of its own. Its frames refer to other entries of the table, which is
    // why the checks below go through their indices.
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
    // Durations count tenths of a second, so 5.0 is 500 ms. The steps add up to 0, 499, 500, 999,
    // 1000, 1001 and 2501 ms: the second frame takes over at exactly 500, still holds at exactly
    // 1000, and the list starts over just after that. The last step is longer than a whole round
    // of the list.
    for (const auto& step : steps) {
        textures->Animate(step.elapsed);
        // The list is set again after each step, so the stage shows the frame that is current at
        // that time.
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
    // A name that yields nothing still keeps its slot and its time, with index -1, so the frames
    // around it do not move.
    ASSERT_EQ(3u, entry->frames.size());
    EXPECT_GE(entry->frames[0].texture.index, 0);
    EXPECT_EQ(-1, entry->frames[1].texture.index); // a list inside a list is refused
    EXPECT_EQ(-1, entry->frames[2].texture.index); // not in the archive
    EXPECT_EQ(2, textures->Count());               // the list and frame_a only

    textures->Animate(300); // time 3: the refused frame is current
    // Green goes on the stage first, so the null below shows that an empty frame clears the stage.
    textures->SetTexture(0, Load("green.tga"));
    textures->SetTexture(0, list);
    EXPECT_EQ(nullptr, StageTexture());
}

TEST_F(TextureManagerTest, StageRulesAndReleaseAll) {
    const TextureRef green = Load("green.tga");
    textures->SetTexture(0, green);
    EXPECT_EQ(TextureOf(green.index), StageTexture());

    TextureRef beyond = green;
    // The entries run from 0 to Count() - 1, so this is the first index past the end.
    beyond.index = textures->Count();
    textures->SetTexture(0, beyond); // no such entry: the stage keeps its texture
    EXPECT_EQ(TextureOf(green.index), StageTexture());
    // Direct3D 8 has stages 0 to 7, so 8 is the first one out of range.
    textures->SetTexture(8, green); // no such stage
    // A default reference clears the stage, whereas an index past the end leaves it alone.
    textures->SetTexture(0, TextureRef());
    EXPECT_EQ(nullptr, StageTexture());

    textures->ReleaseAll();
    // ReleaseAll drops the textures but not the entries: the count stays 1, and a reference taken
    // earlier still names its entry.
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
    // The buffer gets four complete vertices before WriteScreenQuad sets the quad's place, colour
    // and texture coordinates.
    ASSERT_EQ(S_OK, pool.FillVertexBuffer(quad.id, seed, sizeof(seed)));
    // The vertex colour is white because BeginFrame multiplies texture and vertex colour; white
    // leaves the texture's colour unchanged, so the pixel can be compared exactly.
    ASSERT_EQ(S_OK, pool.WriteScreenQuad(quad.id, 0, 0, 0.5f, 1, D3DCOLOR_XRGB(255, 255, 255), 0, 0, 1, 1));

    const TextureRef list = Load("blink.ifl");
    const struct {
        float elapsed;
        DWORD colour;
    } frames[] = {{0, 0xFFFF00}, {500, 0x00FFFF}};
    // The list's clock carries on between the rounds. The first draws at time 0 and expects the
    // yellow frame; the second adds 500 ms, which is time 5, and expects the cyan one.
    for (const auto& frame : frames) {
        textures->Animate(frame.elapsed);
        display.BeginFrame();
        textures->SetTexture(0, list);
        ASSERT_EQ(S_OK, pool.SetStream(0, quad.id));
        ASSERT_EQ(S_OK, display.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
        display.EndFrame();
        // The quad is half the width and the full height of the 64 x 64 buffer, so it covers x
        // from 0 to 31. Column 16 lies inside it and column 48 still has the black of the clear.
        EXPECT_EQ(frame.colour, display.ReadPixel(16, 32));
        EXPECT_EQ(0u, display.ReadPixel(48, 32)); // right of the quad
    }
}

// The disk loaders' folder, relative to the working directory; the files are archive members.
const char kDiskFolder[] = "texture_disk_test/";

void WriteDiskFile(const char* name, const std::vector<char>& bytes) {
    // Fails without harm when the folder is already there, which is why the result is not looked
    // at. A folder that could not be made shows up in fopen below.
    CreateDirectoryA(kDiskFolder, nullptr);
    const std::string path = std::string(kDiskFolder) + name;
    // Binary mode keeps the bytes as given; text mode would turn each \n into \r\n and spoil the
    // images. An existing file is replaced, which the reload test uses.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// No terminating zero is written, so the last word of a list ends at the end of the file.
void WriteDiskText(const char* name, const std::string& text) { WriteDiskFile(name, std::vector<char>(text.begin(), text.end())); }

// Removes the file, and the folder once it is empty.
void RemoveDiskFile(const char* name) {
    DeleteFileA((std::string(kDiskFolder) + name).c_str());
    // RemoveDirectoryA refuses a folder that still holds files, so this may follow each deletion
    // and takes effect after the last.
    RemoveDirectoryA(kDiskFolder);
}

TEST_F(TextureManagerTest, FilesLoadUnderTheirFolderWithTheReuseRules) {
    WriteDiskFile("red.jpg", Member("red.jpg"));
    WriteDiskFile("green.tga", Member("green.tga"));
    const TextureRef red = textures->LoadFromFile("red.jpg", kDiskFolder, true);
    ASSERT_EQ(0, red.index);
    EXPECT_STREQ("red.jpg", red.name);
    EXPECT_STREQ(kDiskFolder, red.folder);
    EXPECT_TRUE(textures->Entry(0)->loaded);
    EXPECT_EQ(kTextureFromImage, textures->Entry(0)->kind);
    // From disk every image is compressed, whatever its last letter.
    const TextureRef green = textures->LoadFromFile("green.tga", kDiskFolder, true);
    // Loaded from memory under the same name, this image keeps its own format, so the two ways of
    // loading differ here.
    EXPECT_EQ(D3DFMT_DXT5, textures->GetDesc(green).Format);

    // Reuse returns a loaded entry unchanged and loads a released one again in place.
    IDirect3DTexture8* first = textures->GetTexture(red);
    EXPECT_EQ(0, textures->LoadFromFile("red.jpg", kDiskFolder, true).index);
    // The same pointer as before shows that the loaded texture was not replaced.
    EXPECT_EQ(first, textures->GetTexture(red));
    textures->Release(red);
    EXPECT_FALSE(textures->Entry(0)->loaded);
    EXPECT_EQ(nullptr, textures->GetTexture(red));
    // The released entry is filled again under its old index, so the reference in red is good once
    // more without being fetched anew.
    EXPECT_EQ(0, textures->LoadFromFile("red.jpg", kDiskFolder, true).index);
    EXPECT_TRUE(textures->Entry(0)->loaded);
    EXPECT_EQ(2, textures->Count());
    EXPECT_EQ(2, textures->LoadFromFile("red.jpg", kDiskFolder, false).index);

    // A missing file warns and keeps its entry; reuse tries it again.
    const TextureRef missing = textures->LoadFromFile("missing.jpg", kDiskFolder, true);
    EXPECT_EQ(3, missing.index);
    EXPECT_FALSE(textures->Entry(3)->loaded);
    ASSERT_EQ(1u, g_warnings.texts.size());
    EXPECT_EQ("Texture missing.jpg not loaded. There why some objects will be white color.", g_warnings.texts[0]);
    EXPECT_EQ("Warning!", g_warnings.captions[0]);
    // Differs from the load from memory, where reuse returns a failed entry without another
    // attempt. Here the file is tried again, so a second warning follows.
    EXPECT_EQ(3, textures->LoadFromFile("missing.jpg", kDiskFolder, true).index);
    EXPECT_EQ(2u, g_warnings.texts.size());

    // Reload reads the file again in its own format, and warns of nothing.
    WriteDiskFile("red.jpg", Member("green.tga"));
    textures->Reload("red.jpg", kDiskFolder);
    EXPECT_TRUE(textures->Entry(0)->loaded);
    EXPECT_EQ(D3DFMT_X8R8G8B8, textures->GetDesc(red).Format);
    // Entry 3 exists but its file is still missing: the reload leaves it unloaded and, unlike a
    // load, silent.
    textures->Reload("missing.jpg", kDiskFolder);
    textures->Reload("unknown.jpg", kDiskFolder); // no such entry
    EXPECT_FALSE(textures->Entry(3)->loaded);
    EXPECT_EQ(2u, g_warnings.texts.size());
    EXPECT_EQ(4, textures->Count());
    RemoveDiskFile("red.jpg");
    RemoveDiskFile("green.tga");
}

TEST_F(TextureManagerTest, FileNamesThatLeaveTheFolderAreRefused) {
    WriteDiskFile("red.jpg", Member("red.jpg"));
    // Covers the word none, the empty name, both separators, a leading slash, a drive prefix and
    // bare dots. The last name ends in .ifl, so LoadFromFile is also tried with a refused name
    // that has a list's ending.
    const char* const refused[] = {"none", "", "../red.jpg", "texture_disk_test/red.jpg", "texture_disk_test\\red.jpg",
                                   "/red.jpg", "C:red.jpg", "..", "../x.ifl"};
    for (const char* name : refused) {
        const TextureRef ref = textures->LoadFromFile(name, kDiskFolder, false);
        EXPECT_EQ(-1, ref.index) << name;
        EXPECT_EQ(-1, textures->LoadIflFromFile(name, kDiskFolder, false).index) << name;
        // Reload returns nothing; that it had no effect is seen below from the warnings, which
        // stay empty.
        textures->Reload(name, kDiskFolder);
    }
    // The folder is the caller's: one with a path in it is taken as given.
    EXPECT_EQ(0, textures->LoadFromFile("red.jpg", "./texture_disk_test/", false).index);
    EXPECT_EQ(1, textures->Count());
    EXPECT_TRUE(g_warnings.texts.empty());
    RemoveDiskFile("red.jpg");
}

TEST_F(TextureManagerTest, ListFilesReadOneFramePerPair) {
    WriteDiskFile("red.jpg", Member("red.jpg"));
    WriteDiskFile("green.tga", Member("green.tga"));
    // Name and duration are parted by a space in one line and a tab in another, and the third line
    // starts with a space; the reader has to skip them all.
    WriteDiskText("anim.ifl", "red.jpg 2.5\r\ngreen.tga\t5\r\n red.jpg 1\r\n");
    // Four names but three pairs: the last name has no duration and so makes no frame.
    WriteDiskText("outer.ifl", "anim.ifl 3\nabsent.jpg 4\n../red.jpg 1\nred.jpg");
    // The general loader recognises a list by its name and gives the same entry as LoadIflFromFile
    // does below.
    const TextureRef list = textures->LoadFromFile("anim.ifl", kDiskFolder, true);
    ASSERT_GE(list.index, 0);
    const TextureEntry* entry = textures->Entry(list.index);
    EXPECT_EQ(kTextureAnimatedList, entry->kind);
    EXPECT_TRUE(entry->loaded);
    ASSERT_EQ(3u, entry->frames.size());
    EXPECT_EQ(2.5f, entry->frames[0].duration);
    EXPECT_EQ(5.0f, entry->frames[1].duration);
    EXPECT_EQ(entry->frames[0].texture.index, entry->frames[2].texture.index); // shared through reuse
    EXPECT_STREQ("green.tga", textures->Entry(entry->frames[1].texture.index)->name);
    // The list, red.jpg and green.tga: the image named twice has one entry.
    EXPECT_EQ(3, textures->Count());
    EXPECT_EQ(list.index, textures->LoadIflFromFile("anim.ifl", kDiskFolder, true).index);

    // A list in a list stays empty, as do a missing image and a name outside the folder;
    // the name without a duration is no pair.
    g_warnings = WarningRecord();
    const TextureRef outer = textures->LoadIflFromFile("outer.ifl", kDiskFolder, false);
    const TextureEntry* outerEntry = textures->Entry(outer.index);
    ASSERT_EQ(3u, outerEntry->frames.size());
    // Refused even though anim.ifl is already in the table as a loaded list.
    EXPECT_EQ(-1, outerEntry->frames[0].texture.index);
    // In a list loaded from memory a missing image leaves index -1. From disk the image is loaded
    // as a file of its own, and a failed file keeps its entry.
    EXPECT_GE(outerEntry->frames[1].texture.index, 0); // absent: an entry without texture
    EXPECT_FALSE(textures->Entry(outerEntry->frames[1].texture.index)->loaded);
    EXPECT_EQ(-1, outerEntry->frames[2].texture.index);
    EXPECT_EQ(1u, g_warnings.texts.size()); // the absent image's

    // A list that cannot be opened warns and is not loaded.
    const TextureRef missing = textures->LoadIflFromFile("missing.ifl", kDiskFolder, true);
    ASSERT_GE(missing.index, 0);
    EXPECT_FALSE(textures->Entry(missing.index)->loaded);
    EXPECT_EQ(kTextureAnimatedList, textures->Entry(missing.index)->kind);
    // The record still holds the warning for absent.jpg, so the list's own is the second.
    ASSERT_EQ(2u, g_warnings.texts.size());
    EXPECT_EQ("Texture missing.ifl not loaded. There why some objects will be white color.", g_warnings.texts[1]);
    for (const char* name : {"red.jpg", "green.tga", "anim.ifl", "outer.ifl"}) RemoveDiskFile(name);
}

TEST_F(TextureManagerTest, BitmapsArePackedAndLoaded) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 5, 3);
    ASSERT_NE(nullptr, bitmap);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all = {0, 0, 5, 3};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &all, red);
    // The old bitmap goes back in before the DC is deleted, so the test's bitmap is selected
    // nowhere when it is read and later deleted.
    SelectObject(memory, old);
    DeleteObject(red);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    // A 32-bit screen bitmap packs at 24 bits: rows of 15 bytes padded to 16.
    HGLOBAL dib = BitmapToDib(bitmap, nullptr);
    ASSERT_NE(nullptr, dib);
    const BYTE* packed = static_cast<const BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    std::memcpy(&header, packed, sizeof(header));
    EXPECT_EQ(40u, header.biSize);
    EXPECT_EQ(5, header.biWidth);
    EXPECT_EQ(3, header.biHeight);
    EXPECT_EQ(24, header.biBitCount);
    // Three rows of 16 bytes, padding included.
    EXPECT_EQ(48u, header.biSizeImage);
    // A 24-bit image has no colour table, so the pixels follow the 40-byte header directly. Adding
    // one row of 16 and four pixels of 3 bytes gives byte 68. Row 1 is the middle of three, so it
    // is the same row counted from the top or from the bottom.
    const BYTE* pixel = packed + 40 + 16 + 4 * 3; // row 1, column 4: blue, green, red
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(255, pixel[2]);
    GlobalUnlock(dib);
    GlobalFree(dib);

    const TextureRef screenTexture = textures->LoadFromBitmap(bitmap);
    EXPECT_STREQ("Screen", screenTexture.name);
    EXPECT_STREQ("", screenTexture.folder);
    ASSERT_EQ(0, screenTexture.index);
    EXPECT_TRUE(textures->Entry(0)->loaded);
    EXPECT_EQ(D3DFMT_DXT5, textures->GetDesc(screenTexture).Format);
    EXPECT_EQ(8u, textures->GetDesc(screenTexture).Width); // DXT blocks round 5 up to 8
    EXPECT_EQ(1, textures->LoadFromBitmap(bitmap).index); // never reused
    DeleteObject(bitmap);

    EXPECT_EQ(nullptr, BitmapToDib(nullptr, nullptr));
    // A null bitmap gives a reference named "None" with index -1 and adds no entry, which the
    // count below confirms.
    const TextureRef none = textures->LoadFromBitmap(nullptr);
    EXPECT_STREQ("None", none.name);
    EXPECT_EQ(-1, none.index);
    EXPECT_EQ(2, textures->Count());
}

TEST_F(TextureManagerTest, DeviceSurfacesAreReleasedAndMadeAgainAroundAReset) {
    const TextureRef target = textures->CreateSurface(64, 32, kTextureRenderTarget, false);
    const TextureRef depth = textures->CreateSurface(64, 64, kTextureDepthStencil, false);
    const TextureRef plain = textures->CreateSurface(16, 16, kTextureFromImage, false);
    ASSERT_EQ(0, target.index);
    ASSERT_EQ(1, depth.index);
    ASSERT_EQ(2, plain.index);
    EXPECT_STREQ("", target.name);
    const D3DSURFACE_DESC targetDesc = textures->GetDesc(target);
    EXPECT_EQ(static_cast<DWORD>(D3DUSAGE_RENDERTARGET), targetDesc.Usage);
    EXPECT_EQ(D3DPOOL_DEFAULT, targetDesc.Pool);
    EXPECT_EQ(64u, targetDesc.Width);
    EXPECT_EQ(display.backBufferFormat, targetDesc.Format);
    // The pool decides what a reset asks for: surfaces in the default pool must be released before
    // it, while managed ones live through it.
    EXPECT_EQ(D3DPOOL_MANAGED, textures->GetDesc(plain).Pool);
    IDirect3DSurface8* depthSurface = textures->GetSurface(depth, 0);
    ASSERT_NE(nullptr, depthSurface);
    D3DSURFACE_DESC depthDesc;
    depthSurface->GetDesc(&depthDesc);
    EXPECT_EQ(D3DFMT_D16, depthDesc.Format);

    // Reuse: a larger depth surface serves, a render target only of the very size.
    EXPECT_EQ(depth.index, textures->CreateSurface(32, 32, kTextureDepthStencil, true).index);
    // With reuse off a new depth surface is made, although entry 1 has this very size.
    EXPECT_EQ(3, textures->CreateSurface(64, 64, kTextureDepthStencil, false).index);
    // The 64 x 32 target would be large enough, but a target must match exactly, so a fourth index
    // is taken; the next line asks for the exact size and gets entry 0.
    EXPECT_EQ(4, textures->CreateSurface(32, 32, kTextureRenderTarget, true).index);
    EXPECT_EQ(target.index, textures->CreateSurface(64, 32, kTextureRenderTarget, true).index);
    EXPECT_EQ(5, textures->CreateSurface(8, 8, 5, false).index); // another kind: an entry alone
    EXPECT_FALSE(textures->Entry(5)->loaded);
    EXPECT_TRUE(g_warnings.texts.empty());

    // A live render target would make the reset fail.
    textures->ReleaseDeviceSurfaces();
    // These are the two targets and the two depth surfaces. Entry 2 is managed and entry 5 never
    // had a surface.
    for (int i : {0, 1, 3, 4}) {
        EXPECT_FALSE(textures->Entry(i)->loaded) << i;
        EXPECT_EQ(nullptr, textures->Entry(i)->texture) << i;
        EXPECT_EQ(nullptr, textures->Entry(i)->surface) << i;
    }
    EXPECT_TRUE(textures->Entry(plain.index)->loaded);
    ASSERT_EQ(D3D_OK, display.Reset());
    textures->RestoreDeviceSurfaces();
    // The surfaces come back under their old indices, so references taken before the reset can be
    // used as they are.
    for (int i : {0, 1, 3, 4}) EXPECT_TRUE(textures->Entry(i)->loaded) << i;
    EXPECT_EQ(64u, textures->GetDesc(target).Width);
    EXPECT_EQ(textures->Entry(plain.index)->texture, textures->GetTexture(plain));

    // The remade pair draws: a clear of the target through its own depth surface.
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* backDepth = nullptr;
    // The device is shared, so its own target is saved and set back afterwards. Both calls add a
    // reference, released below; the device may have no depth surface, so that pointer can stay
    // null.
    display.device->GetRenderTarget(&back);
    display.device->GetDepthStencilSurface(&backDepth);
    IDirect3DSurface8* level = textures->GetSurface(target, 0);
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(D3D_OK, display.device->SetRenderTarget(level, textures->GetSurface(depth, 0)));
    EXPECT_EQ(D3D_OK, display.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000, 1.0f, 0));
    display.device->SetRenderTarget(back, backDepth);
    // The level of a texture comes with a reference for the caller. Left in place, it would keep
    // the target alive and make the next reset fail.
    level->Release();
    if (back) back->Release();
    if (backDepth) backDepth->Release();

    // A second round shows that neither the restoring nor the drawing left a reference behind that
    // would stop a reset.
    textures->ReleaseDeviceSurfaces();
    EXPECT_EQ(D3D_OK, display.Reset());
    textures->RestoreDeviceSurfaces();
}

TEST_F(TextureManagerTest, SurfacesRetryAtASmallSquareAndWarnWhenThatFails) {
    // Refused at its size, the render target is made at 128 x 128 instead; the entry keeps
    // the size asked for.
    const HRESULT once[] = {D3DERR_OUTOFVIDEOMEMORY};
    FailNextCreateTextures(display.device, once, 1);
    const TextureRef retried = textures->CreateSurface(64, 32, kTextureRenderTarget, false);
    RestoreCreateTexture(display.device);
    ASSERT_EQ(0, retried.index);
    EXPECT_TRUE(textures->Entry(0)->loaded);
    EXPECT_EQ(128u, textures->GetDesc(retried).Width);
    EXPECT_EQ(128u, textures->GetDesc(retried).Height);
    EXPECT_EQ(64, textures->Entry(0)->width);
    EXPECT_TRUE(g_warnings.texts.empty());

    // This refusal lasts until it is taken back, so the smaller retry fails as well and the
    // warning appears.
    MakeCreateTextureFail(display.device, D3DERR_OUTOFVIDEOMEMORY);
    const TextureRef refused = textures->CreateSurface(16, 16, kTextureFromImage, false);
    RestoreCreateTexture(display.device);
    EXPECT_EQ(1, refused.index);
    EXPECT_FALSE(textures->Entry(1)->loaded);
    ASSERT_EQ(1u, g_warnings.texts.size());
    // A created surface has an empty name, which leaves the gap before the full stop.
    EXPECT_EQ("Not enought video memory to load . There why some objects will be white color.", g_warnings.texts[0]);
    EXPECT_EQ(nullptr, textures->GetTexture(TextureRef()));
    TextureRef beyond;
    // One past the last entry: the lookups answer with null or an all-zero description, as the
    // checks below expect.
    beyond.index = textures->Count();
    EXPECT_EQ(nullptr, textures->GetTexture(beyond));
    EXPECT_EQ(nullptr, textures->GetSurface(beyond, 0));
    EXPECT_EQ(0u, textures->GetDesc(beyond).Width);
    textures->ReleaseDeviceSurfaces();
}

TEST_F(TextureManagerTest, AFullTableRefusesEveryNewEntry) {
    WriteDiskFile("red.jpg", Member("red.jpg"));
    // An entry of kind 5 has no texture or surface behind it, so the table fills up without using
    // any video memory.
    for (int i = 0; i < kMaxTextures; ++i) ASSERT_EQ(i, textures->CreateSurface(1, 1, 5, false).index);
    // The file exists and its name is valid, so the full table is what refuses it.
    EXPECT_EQ(-1, textures->LoadFromFile("red.jpg", kDiskFolder, false).index);
    // No such file was written, yet no warning comes: the table is found full before a failed
    // opening could be reported.
    EXPECT_EQ(-1, textures->LoadIflFromFile("a.ifl", kDiskFolder, false).index);
    EXPECT_EQ(-1, textures->CreateSurface(16, 16, kTextureRenderTarget, false).index);
    EXPECT_EQ(kMaxTextures, textures->Count());
    EXPECT_TRUE(g_warnings.texts.empty());
    RemoveDiskFile("red.jpg");
}

} // namespace

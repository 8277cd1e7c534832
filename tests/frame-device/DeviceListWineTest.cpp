// The device list against a scripted Direct3D object, under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeDirect3D.h"
#include "frame/config/CaptionTable.h"
#include "frame/config/LogFile.h"
#include "frame/device/DeviceErrors.h"
#include "frame/device/DeviceList.h"

// Ties the project's own constants to the values in the system headers at compile time. The casts
// are needed because the header codes are signed and the constants are not.
static_assert(kErrorOutOfVideoMemory == static_cast<uint32_t>(D3DERR_OUTOFVIDEOMEMORY), "video memory code");
static_assert(kErrorOutOfMemory == static_cast<uint32_t>(E_OUTOFMEMORY), "memory code");

namespace {

// The hooks of DeviceList are plain function pointers, so the fake and the recorded box texts have
// to live in globals.
FakeDirect3D* g_fake = nullptr;
std::vector<std::string> g_boxes;

IDirect3D8* WINAPI CreateFake(UINT sdkVersion)
{
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_EQ(sdkVersion, 220u);
    return g_fake;
}

// Takes the place of the message box: it checks the caption and icon, keeps the text for the test
// and returns at once, so no test waits for a click.
int WINAPI RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    EXPECT_STREQ(caption, "Error!");
    EXPECT_EQ(type, static_cast<UINT>(MB_ICONERROR));
    g_boxes.push_back(text);
    return IDOK;
}

// A plain adapter with 16-bit depth and no antialiasing. Tests widen depthFormats or
// multisampleTypes where those matter; the formats given here decide which modes the HAL check
// lets through.
FakeAdapter Adapter(const char* name, std::vector<D3DDISPLAYMODE> modes, std::vector<D3DFORMAT> formats)
{
    FakeAdapter adapter;
    adapter.description = name;
    adapter.modes = std::move(modes);
    adapter.displayFormats = std::move(formats);
    adapter.depthFormats = {D3DFMT_D16};
    adapter.multisampleTypes = {D3DMULTISAMPLE_NONE};
    adapter.desktop = FakeMode(1024, 768, D3DFMT_X8R8G8B8);
    return adapter;
}

constexpr char kLogName[] = "device_list_test_log.txt";

// Create builds a fake and a fresh list around it and runs the enumeration; the tests then look at
// the list, the recorded boxes and the log.
class DeviceListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The vector is global and would otherwise still hold the boxes of the test before.
        g_boxes.clear();
        log.Open(kLogName);
    }
    void TearDown() override
    {
        g_fake = nullptr;
        log.Close();
        DeleteFileA(kLogName);
    }

    // May be called more than once in a test; each call replaces both the fake and the list. The
    // hooks and the log are set before CreateD3D, which uses them.
    HRESULT Create(std::vector<FakeAdapter> adapters)
    {
        fake = std::make_unique<FakeDirect3D>(std::move(adapters));
        g_fake = fake.get();
        list = std::make_unique<DeviceList>();
        list->createDirect3D = CreateFake;
        list->errorBox = RecordBox;
        list->log = &log;
        return list->CreateD3D();
    }

    // The log so far, the opening lines left off.
    std::string LogText()
    {
        // Closing also writes the finishing line, which is why the expected texts end with it.
        log.Close();
        std::ifstream file(kLogName);
        std::stringstream text;
        text << file.rdbuf();
        const std::string opening = "Log started\n\n";
        const std::string all = text.str();
        // The opening is cut only when it is really there; otherwise the full text comes back, and
        // the comparison shows what was written instead.
        return all.compare(0, opening.size(), opening) == 0 ? all.substr(opening.size()) : all;
    }

    // Members are destroyed in reverse order, so the list, which points to the fake and the log,
    // goes before both.
    LogFile log{nullptr};
    std::unique_ptr<FakeDirect3D> fake;
    std::unique_ptr<DeviceList> list;
};

TEST_F(DeviceListTest, Keeps640x400DropsSmallModesAndAdaptersWithoutUsableModes)
{
    // The limits are 640 wide and 400 high: 640x399 and 639x480 each miss by one and 640x400 just
    // passes. The first adapter is left with no mode and is dropped.
    const HRESULT result = Create({
        Adapter("small only", {FakeMode(320, 240, D3DFMT_R5G6B5), FakeMode(640, 399, D3DFMT_R5G6B5)}, {D3DFMT_R5G6B5}),
        Adapter("good", {FakeMode(800, 600, D3DFMT_R5G6B5), FakeMode(639, 480, D3DFMT_R5G6B5),
                         FakeMode(640, 400, D3DFMT_R5G6B5)}, {D3DFMT_R5G6B5}),
    });
    ASSERT_EQ(result, 0);
    // The second adapter moves up to entry 0, so places in the list need not equal Direct3D's
    // adapter numbers.
    ASSERT_EQ(list->adapterCount, 1);
    EXPECT_STREQ(list->adapters[0].identifier.Description, "good");
    const AdapterDevice& device = list->adapters[0].device;
    ASSERT_EQ(device.modeCount, 2);
    // 640x400 was offered last but comes first, so the modes are sorted by size.
    EXPECT_EQ(device.modes[0].width, 640u);
    EXPECT_EQ(device.modes[0].height, 400u);
    EXPECT_EQ(device.modes[1].width, 800u);
    // The head fields hold the smallest mode.
    EXPECT_EQ(list->width, 640u);
    EXPECT_EQ(list->height, 400u);
    EXPECT_EQ(list->format, D3DFMT_R5G6B5);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(list->d3d, fake.get());
    // The first letter of the first line is the Cyrillic capital Es (0xD1 in code page 1251).
    EXPECT_EQ(LogText(), "\xD1reate D3D complete\nEnumerate Device List complete\n\nLog finished\n");
}

TEST_F(DeviceListTest, MergesRefreshRatesAndDropsFormatsTheHalCannotDisplay)
{
    // Five modes go in and two come out: the three refresh rates of 1024x768 become one entry, and
    // the X1R5G5B5 mode is left out because that format is not in the adapter's list.
    ASSERT_EQ(Create({Adapter("a",
                             {FakeMode(1024, 768, D3DFMT_X8R8G8B8, 60), FakeMode(1024, 768, D3DFMT_X8R8G8B8, 75),
                              FakeMode(1024, 768, D3DFMT_X8R8G8B8, 85), FakeMode(800, 600, D3DFMT_R5G6B5, 60),
                              FakeMode(800, 600, D3DFMT_X1R5G5B5, 60)},
                             {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})}),
              0);
    const AdapterDevice& device = list->adapters[0].device;
    ASSERT_EQ(device.modeCount, 2);  // X1R5G5B5 is not displayable by the HAL
    EXPECT_EQ(device.modes[0].width, 800u);
    EXPECT_EQ(device.modes[0].format, static_cast<FormatCode>(D3DFMT_R5G6B5));
    EXPECT_EQ(device.modes[1].width, 1024u);
}

TEST_F(DeviceListTest, DepthPreference)
{
    struct Case { std::vector<D3DFORMAT> passing; D3DFORMAT expected; };
    // D32 is preferred, then D24X8, then D16, whatever the order in which they are offered. D16 is
    // also the answer when no depth format passes.
    const Case cases[] = {
        {{D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32}, D3DFMT_D32},
        {{D3DFMT_D24X8, D3DFMT_D32}, D3DFMT_D32},
        {{D3DFMT_D16, D3DFMT_D24X8}, D3DFMT_D24X8},
        {{D3DFMT_D16}, D3DFMT_D16},
        {{}, D3DFMT_D16},
    };
    for (const Case& c : cases) {
        FakeAdapter adapter = Adapter("a", {FakeMode(800, 600, D3DFMT_X8R8G8B8)}, {D3DFMT_X8R8G8B8});
        adapter.depthFormats = c.passing;
        ASSERT_EQ(Create({adapter}), 0);
        EXPECT_EQ(list->depthFormat, c.expected);
        const AdapterDevice& device = list->adapters[0].device;
        // The flag follows the format that was chosen: 1 for D32 and 0 for the others.
        EXPECT_EQ(device.d32Ok, c.expected == D3DFMT_D32 ? 1 : 0);
    }
}

TEST_F(DeviceListTest, MultisampleRanksAndModeTextsInTheCombos)
{
    // Each caption is a key line between # signs and then a line with its text.
    static const char kCaptions[] = "#none#\r\nNone\r\n#samples#\r\nsamples\r\n";
    // The size leaves out the closing zero of the literal. The table must be filled before the
    // combos are, because their item texts are built from it.
    ParseCaptionTable(reinterpret_cast<const uint8_t*>(kCaptions), sizeof kCaptions - 1, g_CaptionTable);

    FakeAdapter adapter = Adapter("a", {FakeMode(800, 600, D3DFMT_X8R8G8B8), FakeMode(640, 480, D3DFMT_R5G6B5)},
                                  {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5});
    adapter.multisampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES};
    ASSERT_EQ(Create({adapter}), 0);
    // The choice is made before the controls are filled, so that the combos open on it.
    list->SelectMode(800, 600, 32, 4);

    // A plain window can stand in for the dialog, since dialog item messages only need a parent
    // whose children carry the ids.
    HWND dialog = CreateWindowExA(0, "STATIC", "dialog", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    for (int id : {kAntialiasingCombo, kVideoModeCombo}) {
        // For a child window the menu argument holds its id; it is widened to pointer size first,
        // as the cast to a handle needs.
        ASSERT_NE(CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 200, 100, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
                  nullptr);
    }
    list->InitVideoModeControls(dialog);

    auto itemText = [&](int id, int item) {
        char text[128] = {};
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    ASSERT_EQ(SendDlgItemMessageA(dialog, kAntialiasingCombo, CB_GETCOUNT, 0, 0), 3);
    const char* samples[] = {"None", "2 samples", "4 samples"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(itemText(kAntialiasingCombo, i), samples[i]);
        // The item data is the rank in the list and not the sample count: "4 samples" carries 2.
        EXPECT_EQ(SendDlgItemMessageA(dialog, kAntialiasingCombo, CB_GETITEMDATA, i, 0), i);
    }
    EXPECT_EQ(SendDlgItemMessageA(dialog, kAntialiasingCombo, CB_GETCURSEL, 0, 0), 2);

    ASSERT_EQ(SendDlgItemMessageA(dialog, kVideoModeCombo, CB_GETCOUNT, 0, 0), 2);
    // The adapter offered 800x600 first, yet the combo follows the sorted list, and the item data
    // is the place in it.
    EXPECT_EQ(itemText(kVideoModeCombo, 0), "640 x 480 16 bits");
    EXPECT_EQ(itemText(kVideoModeCombo, 1), "800 x 600 32 bits");
    EXPECT_EQ(SendDlgItemMessageA(dialog, kVideoModeCombo, CB_GETITEMDATA, 1, 0), 1);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kVideoModeCombo, CB_GETCURSEL, 0, 0), 1);
    // Destroying the parent destroys the two combos with it.
    DestroyWindow(dialog);
}

TEST_F(DeviceListTest, SelectModeKeepsThePreviousChoiceForWhatTheAdapterLacks)
{
    FakeAdapter adapter = Adapter("a", {FakeMode(640, 480, D3DFMT_R5G6B5), FakeMode(1024, 768, D3DFMT_R5G6B5),
                                        FakeMode(800, 600, D3DFMT_X8R8G8B8)},
                                  {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5});
    adapter.multisampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES};
    ASSERT_EQ(Create({adapter}), 0);

    // The call fails as a whole and changes nothing: the list still holds the smallest mode and no
    // antialiasing, as CreateD3D left it.
    list->SelectMode(1024, 768, 32, 4);  // only 16-bit at that size, no 4 samples
    EXPECT_EQ(list->width, 640u);
    EXPECT_EQ(list->height, 480u);
    EXPECT_EQ(list->multisampleType, D3DMULTISAMPLE_NONE);

    list->SelectMode(800, 600, 32, 2);
    EXPECT_EQ(list->width, 800u);
    EXPECT_EQ(list->format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(list->multisampleType, D3DMULTISAMPLE_2_SAMPLES);

    list->SelectMode(1024, 768, 16, 1);  // type 1 is in no table entry
    // The mode is taken although the sample type is not, so the two parts of a request are decided
    // separately.
    EXPECT_EQ(list->width, 1024u);
    EXPECT_EQ(list->multisampleType, D3DMULTISAMPLE_2_SAMPLES);
}

TEST_F(DeviceListTest, AtMostTenAdapters)
{
    std::vector<FakeAdapter> adapters;
    for (int i = 0; i < 12; ++i) {
        // The temporary string lives until the end of the whole statement, and Adapter copies the
        // text, so the pointer is good for as long as it is used.
        adapters.push_back(Adapter(("adapter " + std::to_string(i)).c_str(), {FakeMode(800, 600, D3DFMT_R5G6B5)},
                                   {D3DFMT_R5G6B5}));
    }
    ASSERT_EQ(Create(adapters), 0);
    // The list stops when it is full: adapters 0 to 9 stay, and 10 and 11 are ignored without an
    // error.
    EXPECT_EQ(list->adapterCount, kMaxAdapters);
    EXPECT_STREQ(list->adapters[9].identifier.Description, "adapter 9");
}

TEST_F(DeviceListTest, FailuresShowTheirBoxes)
{
    // No usable adapter: the object is released again.
    EXPECT_EQ(Create({Adapter("a", {FakeMode(800, 600, D3DFMT_R5G6B5)}, {})}),
              static_cast<HRESULT>(kErrorNoCompatibleDevices));
    EXPECT_EQ(list->d3d, nullptr);
    // The fake can still be read after its last release, because the fixture owns it and Release
    // only counts.
    EXPECT_EQ(fake->references, 0u);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Could not find any compatible Direct3D\ndevices.");
    EXPECT_EQ(LogText(), "\xD1reate D3D complete\nCant Enumerate Device List\n"
                         "Could not find any compatible Direct3D\ndevices.\n\nLog finished\n");

    // No Direct3D at all.
    g_boxes.clear();
    // A fresh list that is given no log; the error has to reach the box all the same.
    list = std::make_unique<DeviceList>();
    list->createDirect3D = [](UINT) -> IDirect3D8* { return nullptr; };
    list->errorBox = RecordBox;
    EXPECT_EQ(list->CreateD3D(), static_cast<HRESULT>(kErrorNoDirect3D));
    ASSERT_EQ(g_boxes.size(), 1u);
    // The first 39 characters are the first line with its line break.
    EXPECT_EQ(g_boxes[0].substr(0, 39), "Could not initialize Direct3D. You may\n");

    g_boxes.clear();
    // ReportError returns the code it was given, so a caller can show the error and return it in
    // one step.
    EXPECT_EQ(list->ReportError(static_cast<HRESULT>(0x82000002)), static_cast<HRESULT>(0x82000002));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Generic application error.");
}

TEST_F(DeviceListTest, DefaultVideoSettingsAndGameIni)
{
    FakeAdapter adapter = Adapter("a", {FakeMode(640, 480, D3DFMT_X8R8G8B8), FakeMode(800, 600, D3DFMT_X8R8G8B8),
                                        FakeMode(1024, 768, D3DFMT_R5G6B5)},
                                  {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5});
    // CreateD3D would pick D32 from these formats, so the D24X8 expected below must come from the
    // default settings.
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32};
    adapter.multisampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES};
    ASSERT_EQ(Create({adapter}), 0);
    // A file left by an earlier run would be read in place of the defaults.
    DeleteFileA("game.ini");
    list->ReadGameIni();  // no game.ini: the defaults, written to game.txt
    EXPECT_EQ(list->width, 800u);
    EXPECT_EQ(list->depthFormat, D3DFMT_D24X8);
    EXPECT_EQ(list->multisampleType, D3DMULTISAMPLE_2_SAMPLES);
    HANDLE file = CreateFileA("game.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char text[256] = {};
    DWORD read = 0;
    // The buffer is zeroed and one byte is held back, so the text always ends in a zero.
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    // Heigth is the spelling of the key in the written text and in the one read below; the strings
    // have to match it letter for letter.
    EXPECT_STREQ(text, "FullScreen=1\r\nHeigth=600\r\nWidth=800\r\nBitCount=32\r\nZBuffer_Depth=24\r\nMultiSampleType=2\r\n");
    DeleteFileA("game.txt");

    file = CreateFileA("game.ini", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The entries are parted by spaces here, where game.txt has line breaks. The depth is given as
    // 71, the number of D3DFMT_D32 itself, while the defaults write 24 for D24X8.
    const char ini[] = "FullScreen=0 Heigth=768 Width=1024 BitCount=16 ZBuffer_Depth=71 MultiSampleType=0";
    DWORD written = 0;
    WriteFile(file, ini, sizeof ini - 1, &written, nullptr);
    CloseHandle(file);
    list->ReadGameIni();
    DeleteFileA("game.ini");
    // The list keeps the opposite of the file's entry: FullScreen=0 gives windowed 1.
    EXPECT_EQ(list->windowed, 1);
    EXPECT_EQ(list->width, 1024u);
    EXPECT_EQ(list->format, D3DFMT_R5G6B5);
    EXPECT_EQ(list->depthFormat, D3DFMT_D32);
    EXPECT_EQ(list->multisampleType, D3DMULTISAMPLE_NONE);
}

}  // namespace

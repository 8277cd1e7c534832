// SaverApp::CreateDevice against a scripted Direct3D object whose device creation always
// fails: the parameters of the first attempt and of the safe-mode retry, and the results.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FakeDirect3D.h"
#include "frame/SaverApp.h"

namespace {

// The device list takes a plain function pointer, which cannot carry the fixture along, so the
// current fake is passed through this global.
FakeDirect3D* g_fake = nullptr;

IDirect3D8* WINAPI CreateFake(UINT) { return g_fake; }
// Answers at once in place of a message box, which would hold the test until somebody closed it.
int WINAPI IgnoreBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

class TestSaver : public SaverApp {};
// One object serves all the tests here, so what a test sets on it lasts until SetUp or a later
// test sets it again.
TestSaver g_saver;

constexpr char kLogName[] = "create_device_test_log.txt";

// Gives each test a real window and an open log. A test then calls List with an adapter, picks a
// mode, calls CreateDevice and reads the recorded attempts from the fake.
class CreateDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A bare popup has no border or caption, so its client area is the full 600x400, a size
        // that matches no mode in Adapter().
        window = CreateWindowExA(0, "STATIC", "saver", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // These fields are put back before each test because the tests change mode and
        // UseDesktopSettings on the shared object.
        g_saver.mode = ModeFullScreen;
        g_saver.debugWindowed = 0;
        g_saver.settings.UseDesktopSettings = 0;
        g_saver.mainWindow = window;
        g_saver.log.enabled = 1;
        g_saver.log.Open(kLogName);
    }
    void TearDown() override
    {
        // The log is closed before its file is deleted, because Windows may refuse to delete a
        // file that is open.
        g_saver.log.Close();
        // The fake is destroyed with the fixture while g_saver lives on, so the pointer is dropped
        // here.
        g_saver.deviceList.d3d = nullptr;
        g_fake = nullptr;
        DestroyWindow(window);
        DeleteFileA(kLogName);
    }

    // A 32-bit desktop of 1280x1024 and the modes 800x600 (16 and 32 bits) and 1024x768x32.
    void List(FakeAdapter adapter)
    {
        // The adapter is copied into the fake. A test that wants to change it after this call must
        // go through fake->adapters.
        fake = std::make_unique<FakeDirect3D>(std::vector<FakeAdapter>{adapter});
        g_fake = fake.get();
        g_saver.deviceList.createDirect3D = CreateFake;
        g_saver.deviceList.errorBox = IgnoreBox;
        ASSERT_EQ(g_saver.deviceList.CreateD3D(), 0);
    }

    // The common starting point; a test changes its copy before handing it to List.
    static FakeAdapter Adapter()
    {
        FakeAdapter adapter;
        adapter.description = "fake";
        adapter.modes = {FakeMode(800, 600, D3DFMT_R5G6B5), FakeMode(800, 600, D3DFMT_X8R8G8B8),
                         FakeMode(1024, 768, D3DFMT_X8R8G8B8)};
        adapter.displayFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
        adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8};
        adapter.multisampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_4_SAMPLES};
        adapter.desktop = FakeMode(1280, 1024, D3DFMT_X8R8G8B8);
        return adapter;
    }

    std::string LogText()
    {
        // Closing the log completes the file before it is read. A test that goes on logging has to
        // open the log again.
        g_saver.log.Close();
        std::ifstream file(kLogName);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    HWND window = nullptr;
    std::unique_ptr<FakeDirect3D> fake;
};

TEST_F(CreateDeviceTest, ChosenModeThenTheFixedSafeModeRetry)
{
    FakeAdapter adapter = Adapter();
    // With transformed vertices in system memory and vertex shader 1.1 the first attempt must use
    // hardware vertex processing. The windowed test leaves both fields alone and expects software
    // processing.
    adapter.devCaps = D3DDEVCAPS_TLVERTEXSYSTEMMEMORY;
    adapter.vertexShaderVersion = D3DVS_VERSION(1, 1);
    List(adapter);
    // This is the only 32-bit mode of that size in Adapter(), and 4 samples are in its list, so
    // both parts of the choice are taken.
    g_saver.deviceList.SelectMode(1024, 768, 32, 4);

    EXPECT_EQ(g_saver.CreateDevice(window), kCreateDeviceNoDevice);
    EXPECT_EQ(g_saver.device, nullptr);
    // The fake refuses every device, so one call gives two attempts. The assertion stops the test
    // before the list is indexed too far.
    ASSERT_EQ(fake->createCalls.size(), 2u);

    const FakeCreateCall& first = fake->createCalls[0];
    EXPECT_EQ(first.adapter, 0u);
    EXPECT_EQ(first.window, window);
    EXPECT_EQ(first.behaviour, static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_EQ(first.parameters.BackBufferWidth, 1024u);
    EXPECT_EQ(first.parameters.BackBufferHeight, 768u);
    EXPECT_EQ(first.parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(first.parameters.BackBufferCount, 1u);
    EXPECT_FALSE(first.parameters.Windowed);
    EXPECT_EQ(first.parameters.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(first.parameters.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
    EXPECT_TRUE(first.parameters.EnableAutoDepthStencil);
    EXPECT_EQ(first.parameters.AutoDepthStencilFormat, D3DFMT_D24X8);
    // The window is handed over as the argument of CreateDevice, and this field stays empty.
    EXPECT_EQ(first.parameters.hDeviceWindow, nullptr);

    // The retry ignores the chosen mode: 640x480 is not even among the modes of Adapter(), so the
    // size is fixed and not looked up.
    const FakeCreateCall& safe = fake->createCalls[1];
    EXPECT_EQ(safe.behaviour, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
    EXPECT_EQ(safe.parameters.BackBufferWidth, 640u);
    EXPECT_EQ(safe.parameters.BackBufferHeight, 480u);
    EXPECT_EQ(safe.parameters.BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(safe.parameters.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(safe.parameters.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_FALSE(safe.parameters.Windowed);

    const std::string log = LogText();
    EXPECT_NE(log.find("Cant create HAL D3D_Device, try use safe mode.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Cant create any HAL D3D_Device!\n"), std::string::npos) << log;
}

TEST_F(CreateDeviceTest, TestWindowIsWindowedAtItsClientSize)
{
    FakeAdapter adapter = Adapter();
    adapter.multisampleFullScreenOnly = true;
    List(adapter);
    // This choice is there to be overridden: neither 800x600 nor 4 samples may reach the
    // parameters of the test window.
    g_saver.deviceList.SelectMode(800, 600, 32, 4);
    g_saver.mode = ModeTestWindow;
    // The desktop is 1280x1024, so a back buffer of the client size shows that the test window
    // wins over the desktop settings.
    g_saver.settings.UseDesktopSettings = 1;
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(g_saver.CreateDevice(window), kCreateDeviceNoDevice);
    ASSERT_GE(fake->createCalls.size(), 1u);
    const D3DPRESENT_PARAMETERS& p = fake->createCalls[0].parameters;
    EXPECT_TRUE(p.Windowed);
    EXPECT_EQ(p.BackBufferWidth, static_cast<UINT>(client.right));
    EXPECT_EQ(p.BackBufferHeight, static_cast<UINT>(client.bottom));
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);  // the desktop's
    // Antialiasing is checked for a windowed device: 4 samples pass only full screen here.
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(fake->createCalls[0].behaviour, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));

    // The safe attempt stays windowed in the desktop's format at the client size.
    ASSERT_EQ(fake->createCalls.size(), 2u);
    const D3DPRESENT_PARAMETERS& safe = fake->createCalls[1].parameters;
    EXPECT_TRUE(safe.Windowed);
    EXPECT_EQ(safe.BackBufferWidth, static_cast<UINT>(client.right));
    EXPECT_EQ(safe.BackBufferHeight, static_cast<UINT>(client.bottom));
    EXPECT_EQ(safe.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(safe.AutoDepthStencilFormat, D3DFMT_D16);
}

TEST_F(CreateDeviceTest, DesktopSettingsUseTheDesktopModeAndFallBackSilently)
{
    FakeAdapter adapter = Adapter();
    adapter.desktop = FakeMode(1152, 864, D3DFMT_R8G8B8);  // a 24-bit desktop
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D32};       // D32 chosen, but it never matches R5G6B5 here
    List(adapter);
    // List has already picked D32, so narrowing the formats now makes CreateDevice find at its own
    // check that D32 no longer fits and fall back to D16.
    fake->adapters[0].depthFormats = {D3DFMT_D16};
    g_saver.settings.UseDesktopSettings = 1;
    g_saver.deviceList.SelectMode(800, 600, 32, 4);
    // Changed only after SelectMode, so 4 samples are already chosen and CreateDevice itself has
    // to drop them.
    fake->adapters[0].multisampleTypes = {D3DMULTISAMPLE_NONE};  // 4 samples no longer pass for the back buffer

    EXPECT_EQ(g_saver.CreateDevice(window), kCreateDeviceNoDevice);
    ASSERT_GE(fake->createCalls.size(), 1u);
    const D3DPRESENT_PARAMETERS& p = fake->createCalls[0].parameters;
    EXPECT_FALSE(p.Windowed);
    EXPECT_EQ(p.BackBufferWidth, 1152u);
    EXPECT_EQ(p.BackBufferHeight, 864u);
    // The 24-bit desktop format is not used for the back buffer; the 16-bit format takes its place
    // while the desktop size is kept.
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);

    // The safe attempt stays full screen, at 640x480 16-bit.
    ASSERT_EQ(fake->createCalls.size(), 2u);
    const D3DPRESENT_PARAMETERS& safe = fake->createCalls[1].parameters;
    EXPECT_FALSE(safe.Windowed);
    EXPECT_EQ(safe.BackBufferWidth, 640u);
    EXPECT_EQ(safe.BackBufferHeight, 480u);
    EXPECT_EQ(safe.BackBufferFormat, D3DFMT_R5G6B5);
}

TEST_F(CreateDeviceTest, UnreadableDesktopModeWithDesktopSettings)
{
    FakeAdapter adapter = Adapter();
    adapter.desktopReadable = false;
    List(adapter);
    g_saver.settings.UseDesktopSettings = 1;
    // Without a desktop mode there is no size to use, so the call ends before any attempt, the
    // safe one included.
    EXPECT_EQ(g_saver.CreateDevice(window), kCreateDeviceNoDesktopMode);
    EXPECT_TRUE(fake->createCalls.empty());
    EXPECT_NE(LogText().find("Cant get Desktop DisplayMode!\n"), std::string::npos);

    // Without desktop settings the chosen mode goes on.
    g_saver.log.Open(kLogName);
    g_saver.settings.UseDesktopSettings = 0;
    EXPECT_EQ(g_saver.CreateDevice(window), kCreateDeviceNoDevice);
    EXPECT_EQ(fake->createCalls.size(), 2u);
}

}  // namespace

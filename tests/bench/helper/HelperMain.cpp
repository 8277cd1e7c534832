// Bench helper: a small Windows program the integration tests run under Wine to find the
// saver's window, send it the messages Wine never sends by itself, host a preview parent
// window and measure a bare Direct3D 8 loop.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HelperCommands.h"

void PrintLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    putchar('\n');
    fflush(stdout);
}

bool ParseNumber(const char* text, unsigned long long* value)
{
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    *value = strtoull(text, &end, 0);
    return *end == '\0';
}

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

const Command kCommands[] = {
    {"find", CommandFind,
     "find [--wait MS] [--stop-file FILE] [--child-of HWND] [--gone]  (a visible window; with --gone: none left;"
     " the wait stops once FILE exists)"},
    {"post", CommandPost,
     "post [--send] [--hwnd HWND] MESSAGE [ARG...]  (syscommand NAME|N, activateapp 0|1, suspend,"
     " mousemove N, key VK, click left|right|middle, close, raw MSG WPARAM LPARAM)"},
    {"parent", CommandParent, "parent WIDTH HEIGHT STOPFILE  (prints hwnd=N; destroyed once STOPFILE exists)"},
    {"d3dloop", CommandD3DLoop, "d3dloop WIDTH HEIGHT SECONDS  (prints first_frame_ms=N, fps=N each second, then average=N)"},
};

int PrintUsage()
{
    fprintf(stderr, "usage: bench-helper COMMAND ...\n");
    for (const Command& command : kCommands) fprintf(stderr, "  %s\n", command.usage);
    return ExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return PrintUsage();
    for (const Command& command : kCommands) {
        if (strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    }
    return PrintUsage();
}

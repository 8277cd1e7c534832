// The bench helper's commands: each takes the arguments after its name and returns the exit code.
#pragma once
#include <windows.h>

// Exit codes shared by the commands.
constexpr int ExitOk = 0;
constexpr int ExitNotFound = 1;
constexpr int ExitFailed = 2;
constexpr int ExitUsage = 3;

// Writes one line to stdout and flushes it, so a test waiting on the line sees it at once.
void PrintLine(const char* format, ...);

// Parses a decimal or 0x-prefixed number; returns false on anything else.
bool ParseNumber(const char* text, unsigned long long* value);

int CommandFind(int argc, char** argv);
int CommandPost(int argc, char** argv);
int CommandParent(int argc, char** argv);
int CommandD3DLoop(int argc, char** argv);

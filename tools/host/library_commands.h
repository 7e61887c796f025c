#pragma once

#include "tools/host/command_table.h"
#include "tools/hostkit/loaded_library.h"

// Each library's commands; a library that is not loaded adds none.
void addTrellisCommands(CommandTable& table, const LoadedLibrary& library);
void addAccountCommands(CommandTable& table, const LoadedLibrary& library);
void addLumoraCommands(CommandTable& table, const LoadedLibrary& library);

// Commands of the host itself: sleep, screenshot, peer, help.
void addHostCommands(CommandTable& table);

// Commands that read and operate the libraries' windows: windows, widgets, click, key.
void addUiCommands(CommandTable& table);

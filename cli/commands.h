// davaro2000 - engineering calculator for process plant design.
// The commands of davaro-calc, one function per command file. cli/commands.cpp lists them all; a
// command file that is left out of the build fails to link.
#pragma once

#include "cli/command.h"

#include <cstddef>
#include <vector>

std::vector<CliCommand> FillCommands();
std::vector<CliCommand> FillLevelCommands();
std::vector<CliCommand> HeadCommands();
std::vector<CliCommand> HelpCommands();
std::vector<CliCommand> ImportCommands();
std::vector<CliCommand> JobCommands();
std::vector<CliCommand> PadCommands();
std::vector<CliCommand> PartsCommands();
std::vector<CliCommand> PublishCommands();
std::vector<CliCommand> RemoveCommands();
std::vector<CliCommand> RoofCommands();
std::vector<CliCommand> SphereCommands();
std::vector<CliCommand> StairwayCommands();
std::vector<CliCommand> TableCommands();
std::vector<CliCommand> TablesCommands();
std::vector<CliCommand> VerifyCommands();

// Every command above, in the order of this list.
std::vector<CliCommand> CliBuiltinCommands();
// The same list a file at a time (index below the count): a command is found without making the
// others.
std::size_t CliBuiltinGroupCount();
std::vector<CliCommand> CliBuiltinGroup(std::size_t index);

// davaro2000 - engineering calculator for process plant design.
#include "cli/commands.h"

#include <iterator>

namespace {

using CommandGroup = std::vector<CliCommand> (*)();

// The one list of davaro-calc's commands. --help sorts them by name.
constexpr CommandGroup kCommandGroups[] = {
    FillCommands,
    FillLevelCommands,
    HeadCommands,
    HelpCommands,
    ImportCommands,
    JobCommands,
    PadCommands,
    PartsCommands,
    PublishCommands,
    RemoveCommands,
    RoofCommands,
    SphereCommands,
    StairwayCommands,
    TableCommands,
    TablesCommands,
    VerifyCommands,
};

} // namespace

std::vector<CliCommand> CliBuiltinCommands()
{
    std::vector<CliCommand> commands;
    for (const CommandGroup group : kCommandGroups) {
        for (CliCommand &command : group())
            commands.push_back(std::move(command));
    }
    return commands;
}

std::size_t CliBuiltinGroupCount()
{
    return std::size(kCommandGroups);
}

std::vector<CliCommand> CliBuiltinGroup(std::size_t index)
{
    return kCommandGroups[index]();
}

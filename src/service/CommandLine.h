#pragma once

#include <QStringList>

// tl97's commands for terminals and scripts: add, list, next, run, delete, disable, enable,
// show and bus-name. They go to the program running for the data folder over the session bus,
// or, when none runs, to the data folder itself.
namespace service {

// Whether the arguments (without the program's name) ask for a command rather than the
// program itself.
bool isCommand(const QStringList &arguments);

struct CommandOutcome {
    int exitCode = 0;          // 0 done, 1 refused (one line says why), 2 bad usage
    bool startProgram = false; // "show" with no program running: start it
};

// Runs the command; `defaultFolder` is the data folder used when --data-dir names none.
CommandOutcome runCommand(const QStringList &arguments, const QString &defaultFolder);

} // namespace service

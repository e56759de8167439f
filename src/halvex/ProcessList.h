#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <vector>

namespace halvex {

struct ProcessEntry {
    pid_t pid;
    // The executable's full path, or its bare name where the path is hidden; upper case.
    QString image;
    // The other paths the user may know it by, upper case: the path it was started through (a
    // symbolic link, say) as its command line records it.
    QStringList otherPaths;
};

// The running processes this run may end, sorted by image name: every process but this one,
// the one that started it, the first process of the system and the kernel's own threads.
std::vector<ProcessEntry> runningProcesses();

// The process a name given on the command line designates, without regard to case or
// trailing blanks: a process known by exactly that path or name first; then, for a name with
// a folder part, one with a path ending in that name just after a folder separator, and for a
// bare name, one whose program file has that name. 0 when none does.
pid_t findProcess(const std::vector<ProcessEntry> &processes, const QString &name);

} // namespace halvex

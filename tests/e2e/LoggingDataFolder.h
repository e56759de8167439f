#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A data folder for the real program inside a temporary folder, with the event log on; empty
// when it cannot be made.
inline QString loggingDataFolder(const QTemporaryDir &dir)
{
    const QString data = dir.filePath("data");
    QFile ini(data + "/TL97.INI");
    if (!QDir().mkpath(data) || !ini.open(QIODevice::WriteOnly))
        return QString();
    ini.write("[Settings]\nLogEvents=1\n");
    return data;
}

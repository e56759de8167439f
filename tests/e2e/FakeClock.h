#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment that starts the program on a fake clock (libfaketime, preloaded), from a
// moment such as "@2026-12-11 09:59:30", optionally sped up ("... x10").
inline QProcessEnvironment onFakeClock(QProcessEnvironment env, const QString &moment)
{
    env.insert("LD_PRELOAD", FAKETIME_LIBRARY);
    env.insert("FAKETIME", moment);
    // A sanitizer build wants its runtime first; the preloaded clock comes before it here.
    env.insert("ASAN_OPTIONS",
               env.value("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    return env;
}

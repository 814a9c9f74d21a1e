#pragma once

#include <QString>

namespace zovek {

// How a start of the application folder's VIVERODE.exe went.
struct EngineStart
{
    enum class Outcome { Started, Missing, Failed };
    Outcome outcome = Outcome::Started;
    // When it failed although the file is there: why, in the host's words, then what that means
    // here (it may not be run, it is no program this system runs, there is no wine).
    QString reason;
};

// Starts appDir's VIVERODE.exe on one argument without waiting for it, directly or through wine.
EngineStart startEngine(const QString &appDir, const QString &argument);

} // namespace zovek

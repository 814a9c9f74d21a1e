#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace zovek {

// How a start of the application folder's VIVERODE.exe went.
struct EngineStart
{
    // Unknown: the report of the start could not be read whole, so whether it runs is not known.
    enum class Outcome { Started, Missing, Failed, Unknown };
    Outcome outcome = Outcome::Started;
    // When it failed although the file is there: why, in the host's words, then what that means
    // here (it may not be run, it is no program this system runs, a script's interpreter is
    // missing, there is no wine for a Windows program); when Unknown, what became of the report.
    QString reason;
};

// What the child of a detached start wrote on fd before fd closed: nothing when the program
// replaced it, else the errno of the step that failed. A report cut short or unreadable is no
// errno: lost then says what became of it.
struct StartReport
{
    int err = 0;
    std::string lost;
};
StartReport readStartReport(int fd);

// Starts appDir's VIVERODE.exe on one argument without waiting for it, directly or through wine,
// with nothing (/dev/null) as its standard input and environment's "NAME=value" entries added to
// this program's environment. It inherits this program's descriptors that are not closed on exec
// (a claim on its data file).
EngineStart startEngine(const QString &appDir, const QString &argument, const QStringList &environment = {});

} // namespace zovek

#pragma once

// What the whole-process editor benchmarks share: memory figures of the running process, the
// median of a side's runs, and the main screen's side of the editor without its window.
#include "platform/ui/Chooser.h"
#include "platform/ui/MainScreenPort.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zovek::bench {

// A memory figure of this process from /proc/self/status ("VmRSS:", "VmHWM:"), in MiB; -1 when
// it cannot be read.
inline double mebibytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

class BenchMainScreen : public MainScreenPort
{
public:
    explicit BenchMainScreen(const QString &folder) : m_folder(folder) {}
    QString mainDataPath() const override { return m_folder; }
    QString plotNote() const override { return {}; }
    Chooser &folderChooser() override { return m_folders; }
    Chooser &fileChooser() override { return m_files; }
    QString firstRememberedFolder() const override { return m_folder; }
    bool updateFolderHistory() override { return true; }

private:
    QString m_folder;
    Chooser m_folders, m_files;
};

} // namespace zovek::bench

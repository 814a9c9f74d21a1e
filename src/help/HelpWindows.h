#pragma once

#include "help/HelpWindow.h"
#include "input/ScreenCode.h"
#include "platform/ui/FormSlot.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace zovek {

// Reads one content folder (window.txt, text.txt, captions.tsv); nullopt with the reason in
// error when a file is missing or cannot be read.
std::optional<HelpRecord> loadHelpFolder(const QString &folder, QString &error);

// The single instances of the help, manual and example windows, by form name. A form whose
// content folder is <form> shows one topic; one whose folders are <form>-<code> picks its topic
// by the code stored before it opens. Each form's slot owns its window.
class HelpWindows
{
public:
    // Roots hold one folder per window; the first root that has a folder wins.
    explicit HelpWindows(HelpServices services,
                         QStringList roots = {QStringLiteral(":/help"), QStringLiteral(":/examples")});
    ~HelpWindows();

    // Opens a window that is not open; an open one (shown or hidden) is left exactly as it is.
    HelpWindow *open(const QString &form);
    // Closes the window if it is open and builds it afresh.
    HelpWindow *reopen(const QString &form);
    // The same on the input screen the caller names, in place of the one stored for the form.
    HelpWindow *reopen(const QString &form, ScreenCode screen);
    // Closes the window; nothing happens when it is not open.
    void close(const QString &form);
    HelpWindow *window(const QString &form) const;

    // The codes a multi-topic form has folders for, ascending; empty for a single-topic form.
    std::vector<int> codesOf(const QString &form) const;
    QString folderOf(const QString &id) const;

private:
    HelpWindow *build(const QString &form, std::optional<ScreenCode> givenScreen = std::nullopt);

    HelpServices m_services;
    QStringList m_roots;
    std::map<QString, FormSlot<HelpWindow>> m_open;
};

} // namespace zovek

#pragma once

#include <QString>

#include <functional>

namespace zovek {

class Prompts;

// What the application hands to its windows: the prompts, where it lives, and how it ends.
struct AppContext
{
    Prompts &prompts;
    // The folder the executable lives in (no trailing separator).
    QString appFolder;
    // Full name of the remembered-folders file.
    QString dataPathFile;
    // Ends the program at once, without any window's own closing steps.
    std::function<void()> quit;
    // Opens the main-menu help window on the topic stored in HelpTopic; empty until that
    // window exists.
    std::function<void()> openMainMenuHelp;
};

// The remembered-folders file: in the user's configuration folder, wherever the program runs
// from, so that each user has a list of their own and a rebuilt or reinstalled copy keeps it.
QString defaultDataPathFile();

} // namespace zovek

#pragma once

#include <QString>

namespace zovek {

class Chooser;

// What the other windows may use of the main screen: its choosers, its current folder and the
// first remembered folder. Windows hold this rather than the main screen itself.
class MainScreenPort
{
public:
    virtual ~MainScreenPort() = default;

    virtual QString mainDataPath() const = 0;
    virtual QString plotNote() const = 0;
    // The folder chooser; setting its text runs the folder-change steps.
    virtual Chooser &folderChooser() = 0;
    // The file chooser; it has no handler of its own.
    virtual Chooser &fileChooser() = 0;
    // Entry 1 of the remembered folders (empty when there is none).
    virtual QString firstRememberedFolder() const = 0;
    // The folder-history update that the buttons opening a window run first; false stops them.
    virtual bool updateFolderHistory() = 0;
};

} // namespace zovek

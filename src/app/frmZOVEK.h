#pragma once

#include "platform/core/FolderHistory.h"
#include "platform/ui/MainScreenPort.h"
#include "platform/save/NativeName.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace zovek {

class Chooser;
struct AppContext;

// The main screen: remembers the data folders, lists the data files of the current one, and
// starts everything else from the folder and file chosen here.
class frmZOVEK : public QWidget, public MainScreenPort
{
    Q_OBJECT
public:
    explicit frmZOVEK(AppContext &ctx, QWidget *parent = nullptr);
    ~frmZOVEK() override;

    // Start-up: the disclaimer, then the remembered folders and the file list.
    void Form_Load();

    // Run by the buttons that open a window on the chosen folder; false stops the button.
    bool updateFolderHistory() override;

    QString mainDataPath() const override { return MainDataPath; }
    QString plotNote() const override { return PlotNote; }
    Chooser &folderChooser() override { return *cmbDataPath; }
    Chooser &fileChooser() override { return *cmbFileName; }
    QString firstRememberedFolder() const override { return shownName(history.DataPathList[1]); }
    // DataFile as every button stores it: the data folder and the chosen file, in the file
    // system's own bytes.
    std::string chosenDataFile() const;

    // EXIT asks the windows' questions for work not saved first; false keeps the program running.
    std::function<bool()> mayEndProgram;

    QString AppDir;
    QString MainDataPath;
    const QString PlotNote;
    FolderHistory history;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    Chooser *cmbDataPath;
    Chooser *cmbFileName;
    // The menu bar, in as many rows as its captions need: help texts, sample problems and
    // examples. mnuEX[1] to mnuEX[17] are EX1 to EX17.
    QWidget *menuArea = nullptr;
    std::vector<QMenuBar *> menuRows;
    // The eight items of the menu bar in their order.
    QList<QAction *> menuItems() const;
    QAction *mnuWTFH, *mnuMSATR, *mnuDataArrange, *mnuLOIP;
    QMenu *mnuSP2D, *SP3D, *mnuEX2D, *mnuEX3D;
    QAction *mnuGeneral1, *mnuGeneral2, *mnuGeneral3, *mnuGeneral4;
    QAction *mnuSP1, *mnuSP2, *mnuSP3, *mnuSP4;
    std::array<QAction *, 18> mnuEX{};
    QPushButton *cmdManual, *cmdVuruzavu, *cmdANALYSIS, *cmdEdit, *cmdGraph, *cmdContour, *cmdDIZI3V, *cmdExit;

public slots:
    void cmbDataPath_Change();
    void cmbDataPath_Click();
    void cmdExit_Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildMenuBar();
    // Starts on folder and writes it to a DataPath that held nothing.
    void startUpFallback(const QString &folder);
    // The data folder with the samples in place, or the application folder when it cannot be made.
    QString firstStartFolder();
    // Lists the current folder's data files; returns 0 or the listing's error number, with the
    // host's words for why in *reason.
    int listDataFiles(QString *reason = nullptr);
    // Says that the current folder cannot be listed, naming it and why.
    void tellUnreadableFolder(int err, const QString &reason);

    AppContext &m_ctx;
    // DataPath exists but could not be read: it is left exactly as it is, also at EXIT.
    bool m_keepDataPath = false;
    // The lines DataPath held when this run read or first wrote it; EXIT keeps what another copy
    // of the program added since.
    FolderHistory::Lines m_linesAtStart;
};

} // namespace zovek

#pragma once

#include "platform/FolderHistory.h"
#include "platform/MainScreenPort.h"

#include <QWidget>

class QLabel;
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
    QString firstRememberedFolder() const override { return QString::fromStdString(history.DataPathList[1]); }

    QString AppDir;
    QString MainDataPath;
    const QString PlotNote;
    FolderHistory history;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    Chooser *cmbDataPath;
    Chooser *cmbFileName;
    QPushButton *cmdManual, *cmdVuruzavu, *cmdANALYSIS, *cmdEdit, *cmdGraph, *cmdContour, *cmdDIZI3V, *cmdExit;

public slots:
    void cmbDataPath_Change();
    void cmbDataPath_Click();
    void cmdExit_Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startUpFallback();
    // Lists the current folder's data files; returns 0 or the listing's error number.
    int listDataFiles();

    AppContext &m_ctx;
};

} // namespace zovek

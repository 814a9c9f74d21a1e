#pragma once

#include "input/SectionStatus.h"
#include "InputProgram.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace zovek {

struct AppContext;
struct Problem;
struct ProgramState;
class MainScreenPort;
class StatusLabel;

// The input screen: the hub of the input program. Its menus open the data groups' windows after
// checking that the group applies; its labels show each group's status word; its buttons save.
class frmVuruzavu : public QMainWindow
{
    Q_OBJECT
public:
    frmVuruzavu(AppContext &ctx, Problem &problem, ProgramState &state, MainScreenPort &main, QWidget *parent = nullptr);
    ~frmVuruzavu() override;

    // Joins the input program, which keeps this screen's values and opens its windows.
    void attach(InputProgram &program);

    void Form_Load();

    // The status label of a data group.
    QLabel *statusLabel(InputGroup g) const;

    // A question about a problem not saved and its Yes: Exit's own words, or the question of
    // the close box and the main screen's EXIT; false for Cancel or a save that failed.
    bool askToSave(const QString &question);
    // The close box's and EXIT's question: it names this window and the file Save writes.
    QString unsavedQuestion() const;

    QLabel *lblFile;
    StatusLabel *lblGeneral, *lblLines, *lblSeismic, *lblRadius, *lblSoil, *lblWater, *lblSearch, *lblForce,
        *lblNoncircular, *lbl3D, *lblReliability;
    QLabel *Label1, *Label2, *Label3;
    QPushButton *cmdSave, *cmdSaveAs, *cmdExit;
    QMenu *mnuFile;
    QAction *mnuNew, *mnuOpen;
    QAction *mnuGeneral, *mnuLines, *mnuSeismic, *mnuRadius, *mnuSoil, *mnuWater, *mnuSearch, *mnuForce,
        *mnuNoncircular, *mnu3D, *mnuReliability, *mnuHelp;

    const InputScreenMemory &memory() const { return *m_memory; }

public slots:
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuGeneral_Click() { runGroup(InputGroup::General); }
    void mnuLines_Click() { runGroup(InputGroup::Lines); }
    void mnuSeismic_Click() { runGroup(InputGroup::Seismic); }
    void mnuRadius_Click() { runGroup(InputGroup::Radius); }
    void mnuSoil_Click() { runGroup(InputGroup::Soil); }
    void mnuWater_Click() { runGroup(InputGroup::Water); }
    void mnuSearch_Click() { runGroup(InputGroup::Search); }
    void mnuForce_Click() { runGroup(InputGroup::Force); }
    void mnuNoncircular_Click() { runGroup(InputGroup::Noncircular); }
    void mnu3D_Click() { runGroup(InputGroup::ThreeD); }
    void mnuReliability_Click() { runGroup(InputGroup::Reliability); }
    void mnuHelp_Click();
    void cmdSave_Click();
    void cmdSaveAs_Click();
    void cmdExit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void runGroup(InputGroup g);
    void open(InputWindow w);
    void showStatusWords(const std::map<InputGroup, SectionStatus> &words);
    // Yes: the file holds the problem under its name. Unsure: it does, but its folder could not
    // be brought to the disk (the user was told). No: nothing changed on the disk.
    enum class Written { No, Unsure, Yes };
    // Writes the problem as name (a bare name lands in folder) and reports a failure. Once the
    // file has the name, beforeListing runs before the main screen lists its folder again. A file
    // changed on the disk since this screen read or wrote it is replaced only when the user says
    // so, unless the caller has asked about replacing it already.
    // What a save that succeeded could not keep of the old file is kept in savedNote, for the
    // message that says the file has been saved.
    Written writeDataFile(const std::string &folder, const std::string &name,
                          const std::function<void()> &beforeListing = {}, bool replaceAsked = false);
    // That the file has been saved, with what it could not keep: one message.
    void saySaved(const std::string &name);
    // Save, and Exit's Yes: the problem under FileName; true when it is there.
    bool saveInPlace();
    // Before name in folder is written: true when nothing is there, or the user lets it be replaced.
    bool mayReplace(const std::string &folder, const std::string &name);
    // The problem now is the one EXIT and the close box compare with.
    void settle();
    // The full name of the file Save writes.
    std::string savePath() const;
    bool nothingLoaded();
    std::string saveFolder() const;

    AppContext &m_ctx;
    Problem &m_problem;
    ProgramState &m_state;
    MainScreenPort &m_main;
    InputProgram *m_program = nullptr;
    InputScreenMemory m_ownMemory;
    InputScreenMemory *m_memory = &m_ownMemory;
    std::map<InputGroup, StatusLabel *> m_labels;
    bool m_closingAsked = false;
    std::string m_savedNote;  // what the last save that succeeded could not keep
};

} // namespace zovek

#include "frmVuruzavu.h"

#include "InputDialogs.h"
#include "InputWidgets.h"
#include "input/DataFile.h"
#include "input/GroupMenu.h"
#include "input/NewProblem.h"
#include "input/NumberText.h"
#include "input/Problem.h"
#include "input/ProgramState.h"
#include "platform/ui/AppContext.h"
#include "platform/ui/Chooser.h"
#include "platform/core/ErrorText.h"
#include "platform/ui/FillFileList.h"
#include "platform/core/FolderHistory.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/MainScreenPort.h"
#include "platform/save/NativeName.h"
#include "platform/save/SaveFile.h"
#include "platform/core/Paths.h"
#include "platform/ui/Prompts.h"
#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"
#include "platform/core/SplitFolder.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>

namespace zovek {

namespace {

const QString kDataFilter = QStringLiteral("Data Files (*.dat)");

struct LabelSpec {
    InputGroup group;
    const char *name;
    const char *tip;
    int left, width, height;
};

const LabelSpec kLabels[] = {
    {InputGroup::General, "lblGeneral", "General information requires input of NBL", 1060, 375, 255},
    {InputGroup::Lines, "lblLines", "No. of points and coordinates on each boundary line", 1700, 375, 255},
    {InputGroup::Seismic, "lblSeismic", "Default if seismic coefficient is 0", 2300, 495, 255},
    {InputGroup::Radius, "lblRadius", "Radius control zones", 2995, 480, 255},
    {InputGroup::Soil, "lblSoil", "Soil parameters", 3600, 375, 255},
    {InputGroup::Water, "lblWater", "Default if no seepage", 4150, 495, 255},
    {InputGroup::Search, "lblSearch", "Grid and search, grid only or a single circle", 5000, 375, 255},
    {InputGroup::Force, "lblForce", "Default if no external and internal forces", 5580, 492, 252},
    {InputGroup::Noncircular, "lblNoncircular", "Default if slip surface is circular or composite", 6360, 492, 252},
    {InputGroup::ThreeD, "lbl3D", "Default if analysis is two-dimensional ", 7080, 492, 252},
    {InputGroup::Reliability, "lblReliability", "Default if PROB = 0", 7680, 612, 252},
};

} // namespace

frmVuruzavu::frmVuruzavu(AppContext &ctx, Problem &problem, ProgramState &state, MainScreenPort &main, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_problem(problem), m_state(state), m_main(main)
{
    setObjectName(QStringLiteral("frmVuruzavu"));
    setWindowTitle(QStringLiteral(" 1.4  VURUZAVU Screen"));
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    auto *body = new QWidget(this);
    setCentralWidget(body);

    lblFile = new FileNameLabel(body);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblFile->setWordWrap(true);
    lblFile->setToolTip(QStringLiteral("Untitled is temporary filename"));
    placeTw(lblFile, 120, 120, 975, 855);

    const auto words = statusAfterNew();
    for (const LabelSpec &s : kLabels) {
        auto *l = new StatusLabel(body);
        l->setObjectName(QLatin1String(s.name));
        l->setToolTip(QLatin1String(s.tip));
        // The design's place; once the menu bar is laid out the label moves under its title.
        placeTw(l, s.left, 120, s.width, s.height);
        m_labels[s.group] = l;
        connect(l, &StatusLabel::clicked, this, [this, g = s.group] { runGroup(g); });
    }
    lblGeneral = m_labels[InputGroup::General];
    lblLines = m_labels[InputGroup::Lines];
    lblSeismic = m_labels[InputGroup::Seismic];
    lblRadius = m_labels[InputGroup::Radius];
    lblSoil = m_labels[InputGroup::Soil];
    lblWater = m_labels[InputGroup::Water];
    lblSearch = m_labels[InputGroup::Search];
    lblForce = m_labels[InputGroup::Force];
    lblNoncircular = m_labels[InputGroup::Noncircular];
    lbl3D = m_labels[InputGroup::ThreeD];
    lblReliability = m_labels[InputGroup::Reliability];
    // The design captions are those New gives, lblFile included.
    setStatus(lblFile, inputStatus());
    showStatusWords(words);

    cmdSave = makeButton(body, "cmdSave", QStringLiteral("&Save"), 1080, 4440, 975, 495);
    cmdSaveAs = makeButton(body, "cmdSaveAs", QStringLiteral("Save &As"), 4080, 4440, 975, 495);
    cmdExit = makeButton(body, "cmdExit", QStringLiteral(" E&xit"), 6720, 4440, 975, 495);

    auto note = [body](const char *name, const char *text, int left, int width) {
        QLabel *l = makeLabel(body, name, QLatin1String(text), left, 5040, width, 615, 0x8000);
        l->setWordWrap(true);
        return l;
    };
    Label1 = note("Label1", "Use 'Save' for an existing file with no change of filename", 360, 2655);
    Label2 = note("Label2", "Use 'Save As' for a new or an existing file requiring a change of filename", 3360, 2295);
    Label3 = note("Label3", "Click 'Save' or 'Save As' before clicking Exit", 6360, 2175);

    QMenuBar *bar = menuBar();
    // Thirteen titles share the width the window was designed with.
    bar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 1px 5px; }"));
    mnuFile = bar->addMenu(QStringLiteral("          &File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = mnuFile->addAction(QStringLiteral("   &New"));
    mnuOpen = mnuFile->addAction(QStringLiteral("   &Old"));
    auto direct = [bar](const char *name, const char *caption) { return makeDirectMenu(bar, name, QLatin1String(caption)); };
    using G = InputGroup;
    mnuGeneral = direct("mnuGeneral", menuCaption(G::General));
    mnuLines = direct("mnuLines", menuCaption(G::Lines));
    mnuSeismic = direct("mnuSeismic", menuCaption(G::Seismic));
    mnuRadius = direct("mnuRadius", menuCaption(G::Radius));
    mnuSoil = direct("mnuSoil", menuCaption(G::Soil));
    mnuWater = direct("mnuWater", menuCaption(G::Water));
    mnuSearch = direct("mnuSearch", menuCaption(G::Search));
    mnuForce = direct("mnuForce", menuCaption(G::Force));
    mnuNoncircular = direct("mnuNoncircular", menuCaption(G::Noncircular));
    mnu3D = direct("mnu3D", menuCaption(G::ThreeD));
    mnuReliability = direct("mnuReliability", menuCaption(G::Reliability));
    mnuHelp = direct("mnuHelp", "&Help");
    mnuNew->setObjectName(QStringLiteral("mnuNew"));
    mnuOpen->setObjectName(QStringLiteral("mnuOpen"));
    // This host's faces make the titles wider than designed: each word follows its own title.
    keepUnderMenuTitles(bar, {{mnuGeneral, lblGeneral},
                              {mnuLines, lblLines},
                              {mnuSeismic, lblSeismic},
                              {mnuRadius, lblRadius},
                              {mnuSoil, lblSoil},
                              {mnuWater, lblWater},
                              {mnuSearch, lblSearch},
                              {mnuForce, lblForce},
                              {mnuNoncircular, lblNoncircular},
                              {mnu3D, lbl3D},
                              {mnuReliability, lblReliability}},
                        lblFile->geometry().right() + 4);

    connect(mnuNew, &QAction::triggered, this, &frmVuruzavu::mnuNew_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmVuruzavu::mnuOpen_Click);
    connect(mnuGeneral, &QAction::triggered, this, &frmVuruzavu::mnuGeneral_Click);
    connect(mnuLines, &QAction::triggered, this, &frmVuruzavu::mnuLines_Click);
    connect(mnuSeismic, &QAction::triggered, this, &frmVuruzavu::mnuSeismic_Click);
    connect(mnuRadius, &QAction::triggered, this, &frmVuruzavu::mnuRadius_Click);
    connect(mnuSoil, &QAction::triggered, this, &frmVuruzavu::mnuSoil_Click);
    connect(mnuWater, &QAction::triggered, this, &frmVuruzavu::mnuWater_Click);
    connect(mnuSearch, &QAction::triggered, this, &frmVuruzavu::mnuSearch_Click);
    connect(mnuForce, &QAction::triggered, this, &frmVuruzavu::mnuForce_Click);
    connect(mnuNoncircular, &QAction::triggered, this, &frmVuruzavu::mnuNoncircular_Click);
    connect(mnu3D, &QAction::triggered, this, &frmVuruzavu::mnu3D_Click);
    connect(mnuReliability, &QAction::triggered, this, &frmVuruzavu::mnuReliability_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmVuruzavu::mnuHelp_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmVuruzavu::cmdSave_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmVuruzavu::cmdSaveAs_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmVuruzavu::cmdExit_Click);
}

frmVuruzavu::~frmVuruzavu() = default;

void frmVuruzavu::attach(InputProgram &program)
{
    m_program = &program;
    m_memory = &program.memory;
}

QLabel *frmVuruzavu::statusLabel(InputGroup g) const
{
    return m_labels.at(g);
}

void frmVuruzavu::showStatusWords(const std::map<InputGroup, SectionStatus> &words)
{
    for (const auto &[g, s] : words)
        setStatus(m_labels.at(g), s);
}

void frmVuruzavu::Form_Load()
{
    centreWindowTw(this, 9615, 6450, -600);
    const std::string mainPath = nativeName(m_main.mainDataPath());
    m_state.DataFile = withDatExtension(m_state.DataFile);
    m_state.DataFileName = InputValue::text(m_state.DataFile.substr(std::min(mainPath.size(), m_state.DataFile.size())));
    m_state.DataFolder = mainPath;
    // Nothing here relies on the current folder (Save names its folder), so a vanished one is no fault.
    std::string folder = m_state.DataFolder;
    if (folder.size() > 1 && endsWithSep(folder))
        folder.pop_back();
    changeFolder(folder);
}

// ---- File menu

void frmVuruzavu::mnuNew_Click()
{
    newProblem(m_problem, m_state);
    if (m_program)
        m_program->closeProblemWindows();
    m_memory->FileName = "Untitled";
    m_memory->FileFolder = m_state.DataFolder;
    m_memory->ReadFailed = false;
    m_memory->NameFromNew = true;
    lblFile->setText(QStringLiteral("Untitled"));
    showStatusWords(statusAfterNew());
    m_memory->Stamp = FileStamp();
    settle();
}

void frmVuruzavu::mnuOpen_Click()
{
    QString preset;
    if (!(m_state.DataFileName.isText() && m_state.DataFileName.textValue().empty())) {
        // The main screen had no file to choose (an empty or unlisted folder): the dialog opens
        // in its folder with no name rather than ".DAT".
        std::string folder;
        SplitFolder(m_state.DataFile, folder);
        preset = shownName(isExtensionAlone(m_state.DataFile.substr(folder.size())) ? folder : m_state.DataFile);
    }
    // A cancelled dialog ends Old with nothing changed.
    const auto chosen = m_ctx.prompts.openFile(QString(), kDataFilter, preset);
    if (!chosen)
        return;
    const std::string name = nativeName(*chosen);
    if (!isAbsolutePath(name))
        return;
    // A file that cannot be read at all leaves the problem, and so what the screen knows of it.
    const InputScreenMemory memoryBefore = *m_memory;
    const InputValue nameBefore = m_state.DataFileName;
    m_memory->FileName = name;

    SplitFolder(name, m_state.DataFolder);
    m_memory->FileFolder = m_state.DataFolder;
    m_main.folderChooser().setText(shownName(m_state.DataFolder));
    m_memory->FileBase = name.substr(m_state.DataFolder.size());
    m_main.fileChooser().setText(shownName(m_memory->FileBase));
    // Save As offers the file that was opened, not the one the screen was opened on.
    m_state.DataFileName = InputValue::text(m_memory->FileBase);
    m_memory->FileBase = m_memory->FileBase.substr(0, m_memory->FileBase.size() >= 4 ? m_memory->FileBase.size() - 4 : 0);

    // Stamped before it is read: a change in between is taken for one made since, which asks
    // once too often rather than overwrite it unasked.
    m_memory->Stamp = FileStamp::ofFile(name);
    const unsigned before = m_state.ProblemSerial;
    const ReadResult r = openDataFile(name, m_problem, m_state);
    if (m_state.ProblemSerial == before) {
        *m_memory = memoryBefore;
        m_state.DataFileName = nameBefore;
        m_ctx.prompts.message(q(r.message));
        return;
    }
    settle();
    if (m_program)
        m_program->closeProblemWindows();
    m_memory->ReadFailed = !r.ok();
    m_memory->NameFromNew = false;
    if (!r.ok()) {
        // The problem is the part read before the mistake, no file's: the screen names none, and
        // Save asks for a name rather than offer the file the screen showed before.
        m_state.DataFileName = InputValue::text("Untitled");
        lblFile->setText(QStringLiteral("Untitled"));
        m_ctx.prompts.message(q(r.message));
        return;
    }
    showStatusWords(statusAfterOld(m_problem));
    m_state.SavedFlag = 1;
    lblFile->setText(shownName(m_memory->FileBase));
}

// ---- Data-group menus

void frmVuruzavu::open(InputWindow w)
{
    if (m_program)
        m_program->openWindow(w);
}

void frmVuruzavu::runGroup(InputGroup g)
{
    GroupMenuStep step;
    try {
        step = groupMenu(g, m_problem, m_state);
    } catch (const RunFault &e) {
        // A count beyond what the grids hold, or a text where a count is needed.
        m_ctx.prompts.message(QStringLiteral("ERROR MESSAGE: ") + q(errorText(e.number)));
        return;
    }
    if (!step.refusal.empty()) {
        m_ctx.prompts.message(q(step.refusal));
        return;
    }
    open(step.window);
    // The window opened, its labels follow the counts that govern them.
    if (m_program)
        for (const CountedLabel &c : step.labels)
            if (StatusLabel *l = m_program->dialogs().statusLabel(c.label.form, c.label.label))
                setStatus(l, c.status);
}

// ---- Saving

std::string frmVuruzavu::saveFolder() const
{
    return m_memory->FileFolder.empty() ? m_state.DataFolder : m_memory->FileFolder;
}

bool frmVuruzavu::nothingLoaded()
{
    // Neither New nor Old has run: a save would write a file of empty values named ".DAT".
    if (!m_memory->FileName.empty())
        return false;
    m_ctx.prompts.message(QLatin1String(kNoDataLoaded));
    return true;
}

void frmVuruzavu::settle()
{
    m_memory->Settled = std::make_shared<const Problem>(m_problem);
}

std::string frmVuruzavu::savePath() const
{
    const std::string name = withDatExtension(m_memory->FileName);
    return isAbsolutePath(name) ? name : withTrailingSep(saveFolder()) + name;
}

QString frmVuruzavu::unsavedQuestion() const
{
    // After a failed Old, Save writes no file until the user names one.
    const bool named = !m_memory->FileName.empty() && !m_memory->ReadFailed;
    return shownName(unsavedChangesQuestion("VURUZAVU Screen", named ? savePath() : std::string(),
                                            "Do you want to save the file?"));
}

frmVuruzavu::Written frmVuruzavu::writeDataFile(const std::string &folder, const std::string &name,
                                                const std::function<void()> &beforeListing, bool replaceAsked)
{
    std::string path = isAbsolutePath(name) ? name : withTrailingSep(folder) + name;
    if (!replaceAsked && m_memory->Stamp.changedOnDisk(path)) {
        m_ctx.prompts.aboutWindow(this);
        if (m_ctx.prompts.message(shownName(changedOnDiskQuestion(path, "VURUZAVU Screen")),
                                  Prompts::Buttons::YesNo) != Prompts::Answer::Yes)
            return Written::No;
    }
    // The stamp is taken from the bytes meant for the file, not from the file read again, so a
    // write by someone else right after this one is still seen as a change.
    std::string bytes;
    const bool known = zovek::writeDataFile(m_problem, bytes) == 0;
    WriteStop stop;
    const FileFault fault = saveDataFile(m_problem, path, &stop);
    if (fault) {
        std::string message = saveFailureMessage(fault, stop);
        // After a failed Save As the screen keeps its file: where the advice is to mend the disk and
        // save again, Save writes that file, not the one named.
        const bool saveAgain = fault.number == DiskFull || fault.number == DiskNotReady;
        if (saveAgain && !fault.newFileKept && !m_memory->ReadFailed && path != savePath())
            message += "\n'Save' would write " + savePath() + ", the file on this screen; to save as " + path +
                       ", use 'Save As' again.";
        m_ctx.prompts.message(shownName(message));
    }
    m_savedNote = fault ? std::string() : saveLeftLines(fault);
    if (fault && !fault.newFileKept)
        return Written::No;
    m_memory->Stamp = known ? FileStamp(path, bytes) : FileStamp();
    // A save whose folder could not reach the disk still leaves the problem to be asked about.
    if (!fault)
        settle();
    // The file has the name, so the screen and the main screen go with it, also where its folder
    // could not be brought to the disk: saving again then rewrites this file, not another.
    if (beforeListing)
        beforeListing();
    FillFileList(m_main.mainDataPath(), QStringLiteral("*.dat"), m_main.fileChooser());
    m_main.fileChooser().setText(shownName(name));
    return fault ? Written::Unsure : Written::Yes;
}

bool frmVuruzavu::mayReplace(const std::string &folder, const std::string &name)
{
    const std::string path = withTrailingSep(folder) + name;
    // Only something that opens as a file is asked about; a folder of that name is not one.
    if (!fileExists(path))
        return true;
    // The question names the file that will really be written: through a link, the file the link leads to.
    const std::string written = fileSavedAs(path);
    const auto answer = m_ctx.prompts.message(QStringLiteral("File ") + shownName(written == path ? name : written) +
                                                  QStringLiteral(" already exits.  Do you want to override it?"),
                                              Prompts::Buttons::YesNo);
    return answer == Prompts::Answer::Yes;
}

bool frmVuruzavu::saveInPlace()
{
    if (m_memory->ReadFailed) {
        // As Save As: a name first; a cancelled dialog or a failed write keeps the screen.
        cmdSaveAs_Click();
        return m_state.SavedFlag == 2;
    }
    // A full name from Old is written in its own folder under its bare name.
    std::string &name = m_memory->FileName;
    if (isAbsolutePath(name)) {
        std::string folder;
        SplitFolder(name, folder);
        m_memory->FileFolder = folder;
        name = name.substr(folder.size());
    }
    name = withDatExtension(name);
    if (m_memory->NameFromNew && !mayReplace(saveFolder(), name))
        return false;
    const Written written = writeDataFile(saveFolder(), name);
    if (written == Written::No)
        return false;
    m_memory->NameFromNew = false;
    if (written == Written::Unsure)
        return false;
    m_state.SavedFlag = 2;
    saySaved(name);
    return true;
}

void frmVuruzavu::saySaved(const std::string &name)
{
    m_ctx.prompts.message(QStringLiteral("File with a filename of ") + shownName(name) + QStringLiteral(" has been saved") +
                          shownName(m_savedNote));
}

void frmVuruzavu::mnuHelp_Click()
{
    m_state.InputScreenCode = ScreenCode::InputScreen;
    if (m_program)
        m_program->openHelp(HelpBook::Screens, ScreenCode::InputScreen);
}

void frmVuruzavu::cmdSave_Click()
{
    if (!nothingLoaded())
        saveInPlace();
}

void frmVuruzavu::cmdSaveAs_Click()
{
    if (nothingLoaded())
        return;
    // The dialog opens where the file stands and offers its name as it stands: the Windows dialog
    // took the bare name in the folder last chosen, which here is no current folder of the process.
    std::string offered = boxText(m_state.DataFileName);
    if (isExtensionAlone(offered))
        offered.clear();
    if (!isAbsolutePath(offered) && !saveFolder().empty())
        offered = withTrailingSep(saveFolder()) + offered;
    const QString preset = shownName(offered);
    // A cancelled dialog ends Save As with nothing saved.
    const auto chosen = m_ctx.prompts.saveFile(QString(), kDataFilter, preset);
    if (!chosen)
        return;
    const std::string full = nativeName(*chosen);
    // The screen takes the chosen folder and name only once the file is written under them:
    // after No or a failed write, Save writes the file the screen shows.
    std::string folder;
    SplitFolder(full, folder);
    if (!isAbsolutePath(folder))
        return;

    const std::string name = withDatExtension(full.substr(folder.size()));
    // The extension alone would make a hidden file that no list shows.
    if (isExtensionAlone(name)) {
        m_ctx.prompts.message(QLatin1Char('"') + shownName(name) +
                              QStringLiteral("\" has no name before its extension, so nothing was saved.  Please "
                                             "use 'Save As' again with a name such as SLOPE1.DAT."));
        return;
    }
    if (!mayReplace(folder, name))
        return;
    // The main screen follows the new folder only once the file is there.
    const Written written = writeDataFile(
        folder, name,
        [this, &folder, &name] {
            m_state.DataFolder = folder;
            m_memory->FileFolder = folder;
            m_memory->FileName = name;
            const QString shown = shownName(folder);
            m_main.folderChooser().setText(shown);
            if (!equalsIgnoringCase(nativeName(m_main.folderChooser().text()),
                                    nativeName(m_main.firstRememberedFolder())))
                m_main.folderChooser().addItem(shown, 0);
        },
        true);
    if (written == Written::No)
        return;
    m_memory->ReadFailed = false;
    m_memory->NameFromNew = false;
    if (written == Written::Yes) {
        m_state.SavedFlag = 2;
        saySaved(name);
    }
    lblFile->setText(shownName(name).chopped(4));
    m_state.DataFileName = InputValue::text(name);
}

bool frmVuruzavu::askToSave(const QString &question)
{
    m_ctx.prompts.aboutWindow(this);
    const auto answer = m_ctx.prompts.message(question, Prompts::Buttons::YesNoCancel);
    if (answer == Prompts::Answer::Cancel)
        return false;
    if (answer == Prompts::Answer::Yes && !nothingLoaded())
        return saveInPlace();
    return true;
}

void frmVuruzavu::cmdExit_Click()
{
    // A value a dialog stored after the last save is unsaved too, though the save set the flag.
    const bool unsaved = m_state.SavedFlag != 2 || (m_program && m_program->problemChanged());
    if (unsaved && !askToSave(QStringLiteral("You have not save the file.  Do you want to save the file?")))
        return;
    m_state.DataLoaded = InputValue::int16(0);
    m_closingAsked = true;
    close();
}

void frmVuruzavu::closeEvent(QCloseEvent *event)
{
    // The close box asks as EXIT does, so a problem is never dropped unasked.
    const bool asked = std::exchange(m_closingAsked, false);
    if (!asked && m_program && m_program->problemChanged()) {
        if (!askToSave(unsavedQuestion())) {
            event->ignore();
            return;
        }
        // Yes saved the problem; after No its changes are given up, and EXIT does not ask
        // about them again.
        if (!m_program->problemChanged())
            m_state.SavedFlag = 2;
        settle();
    }
    // The problem's windows go with the screen, so that none stores into it unseen or brings
    // back a screen that no longer knows its file.
    if (m_program)
        m_program->closeProblemWindows();
    QMainWindow::closeEvent(event);
}

} // namespace zovek

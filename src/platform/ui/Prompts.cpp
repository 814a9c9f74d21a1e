#include "Prompts.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace zovek {

Prompts::Answer WindowPrompts::message(const QString &text, Buttons buttons, const QString &title)
{
    m_prompts.aboutWindow(m_window());
    return m_prompts.message(text, buttons, title);
}

std::optional<QString> WindowPrompts::input(const QString &prompt, const QString &title, const QString &preset)
{
    m_prompts.aboutWindow(m_window());
    return m_prompts.input(prompt, title, preset);
}

std::optional<QString> WindowPrompts::openFile(const QString &title, const QString &filter, const QString &preset,
                                               const QString &selectedFilter)
{
    m_prompts.aboutWindow(m_window());
    return m_prompts.openFile(title, filter, preset, selectedFilter);
}

std::optional<QString> WindowPrompts::saveFile(const QString &title, const QString &filter, const QString &preset,
                                               const QString &selectedFilter)
{
    m_prompts.aboutWindow(m_window());
    return m_prompts.saveFile(title, filter, preset, selectedFilter);
}

std::unique_ptr<Progress> WindowPrompts::progress(const QString &text, const QString &title)
{
    m_prompts.aboutWindow(m_window());
    return m_prompts.progress(text, title);
}

namespace {

class NoProgress : public Progress
{
public:
    bool advance(qint64, qint64) override { return true; }
};

// The progress bar counts in thousandths, so that work of any size fits its range.
class DialogProgress : public Progress
{
public:
    DialogProgress(const QString &text, const QString &title, QWidget *parent)
        : m_dialog(text, QStringLiteral("Cancel"), 0, kSteps, parent)
    {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setMinimumDuration(0);
        m_dialog.setValue(0);
        m_dialog.show();
        QCoreApplication::processEvents();
    }

    bool advance(qint64 done, qint64 total) override
    {
        if (total > 0)
            m_dialog.setValue(int(std::clamp<qint64>(done, 0, total) * kSteps / total));
        // Drawn again, and the Cancel button heard, whether or not the bar moved.
        QCoreApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog m_dialog;
};

} // namespace

std::unique_ptr<Progress> Prompts::progress(const QString &, const QString &)
{
    takeOwner();
    return std::make_unique<NoProgress>();
}

std::unique_ptr<Progress> QtPrompts::progress(const QString &text, const QString &title)
{
    return std::make_unique<DialogProgress>(text, title, parentFor(takeVisibleOwner()));
}

namespace {

// Ends a question when the window it is about is hidden by the program (closed, not minimised)
// or destroyed: the question then has nobody to answer it.
class OwnerWatch : public QObject
{
public:
    OwnerWatch(QWidget *owner, QDialog &dialog) : m_owner(owner), m_dialog(dialog)
    {
        owner->installEventFilter(this);
        connect(owner, &QObject::destroyed, &dialog, &QDialog::reject);
    }
    ~OwnerWatch() override
    {
        if (m_owner)
            m_owner->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A minimised window gets a spontaneous hide; that leaves the question waiting.
        if (watched == m_owner && event->type() == QEvent::Hide && !event->spontaneous())
            m_dialog.reject();
        // The question would go down with its window and leave every other window waiting for
        // an answer nobody can see: the window comes back with it.
        if (watched == m_owner && event->type() == QEvent::WindowStateChange && m_owner->isMinimized())
            QTimer::singleShot(0, &m_dialog, [this] {
                if (m_owner && m_owner->isMinimized())
                    m_owner->setWindowState(m_owner->windowState() & ~Qt::WindowMinimized);
                m_dialog.raise();
                m_dialog.activateWindow();
            });
        return false;
    }

private:
    QPointer<QWidget> m_owner;
    QDialog &m_dialog;
};

// Shows the dialog and waits for it, blocking every window of the program. Parented to the
// window it is about, it stays in front of that window; should the program close that window
// meanwhile, the question ends with it.
void waitFor(QDialog &dialog, QWidget *owner)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    std::optional<OwnerWatch> watch;
    if (owner)
        watch.emplace(owner, dialog);
    dialog.exec();
}

// The text as the box shows it: a folder or file name is not broken across lines at its
// separators, unless it is too long for any line.
QString keptWhole(const QString &text)
{
    constexpr qsizetype kLongest = 100;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString shown;
    qsizetype at = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        shown += text.mid(at, m.capturedStart() - at);
        QString w = m.captured();
        if (w.size() <= kLongest)
            w.replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
        shown += w;
        at = m.capturedEnd();
    }
    return shown + text.mid(at);
}

} // namespace

QWidget *QtPrompts::takeVisibleOwner()
{
    // A window not on the screen cannot hold a question in front of anything.
    QWidget *owner = takeOwner();
    return owner && owner->isVisible() ? owner : nullptr;
}

QWidget *QtPrompts::parentFor(QWidget *owner) const
{
    if (owner)
        return owner;
    return m_parent ? m_parent : QApplication::activeWindow();
}

Prompts::Answer QtPrompts::message(const QString &text, Buttons buttons, const QString &title)
{
    QWidget *owner = takeVisibleOwner();
    QMessageBox box(QMessageBox::NoIcon, title, keptWhole(text), QMessageBox::NoButton, parentFor(owner));
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Escape answers No, as the close box does.
        box.setEscapeButton(QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    waitFor(box, owner);
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // The close box of a Yes-No box, or the window it asks about going away, counts as the
        // safe answer.
        return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<QString> QtPrompts::input(const QString &prompt, const QString &title, const QString &preset)
{
    QWidget *owner = takeVisibleOwner();
    QInputDialog dialog(parentFor(owner));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(preset);
    waitFor(dialog, owner);
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

namespace {

// A filter as the dialog gets it: the caption stays as written, and the patterns are read as
// Windows reads them, where "*.*" names every file, with a dot or without. The dialog shows
// the caption and filters by the second group of patterns.
QString hostFilter(const QString &filter)
{
    static const QRegularExpression form(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = form.match(filter);
    QStringList patterns = (m.hasMatch() ? m.captured(2) : filter).split(QRegularExpression(QStringLiteral("[ ;]")),
                                                                          Qt::SkipEmptyParts);
    for (QString &p : patterns)
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
    return filter + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The widget dialog reads double quotes in a typed name as marks around several names, so
// `A "q".DAT` came back as `q`. Only one file is ever asked for here: the name typed is taken
// whole.
class WholeNameDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    QString typedName;

protected:
    void accept() override
    {
        const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = edit && edit->isVisible() ? edit->text() : QString();
        if (!typed.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        const QString full = QDir::isAbsolutePath(typed) ? typed : directory().absoluteFilePath(typed);
        const QFileInfo info(full);
        if (info.isDir()) {
            setDirectory(full);
            return;
        }
        if (fileMode() == ExistingFile && !info.exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 full + QStringLiteral("\nFile not found.\nPlease verify the correct file name was given."));
            return;
        }
        typedName = full;
        QDialog::accept();
    }
};

std::optional<QString> runFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &title,
                                     const QString &filter, const QString &preset, const QString &selectedFilter)
{
    // Given the preset as its folder, the dialog opens in the preset's folder with its name filled in.
    WholeNameDialog dialog(parent, title, preset);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The callers ask their own overwrite question, as the program always did.
    dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const QString &f : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
        filters << hostFilter(f);
    dialog.setNameFilters(filters);
    if (!selectedFilter.isEmpty())
        dialog.selectNameFilter(hostFilter(selectedFilter));
    // Setting the filter gives the offered name the filter's suffix, in the filter's case: SP2.DAT
    // became SP2.dat, a second file beside the first. The name offered is the preset's own.
    const QString presetName = QFileInfo(preset).fileName();
    if (mode == QFileDialog::AcceptSave && !presetName.isEmpty())
        dialog.selectFile(presetName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString name = dialog.typedName.isEmpty() ? dialog.selectedFiles().value(0) : dialog.typedName;
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

std::optional<QString> QtPrompts::openFile(const QString &title, const QString &filter, const QString &preset,
                                           const QString &selectedFilter)
{
    return runFileDialog(parentFor(takeVisibleOwner()), QFileDialog::AcceptOpen, title, filter, preset, selectedFilter);
}

std::optional<QString> QtPrompts::saveFile(const QString &title, const QString &filter, const QString &preset,
                                           const QString &selectedFilter)
{
    return runFileDialog(parentFor(takeVisibleOwner()), QFileDialog::AcceptSave, title, filter, preset, selectedFilter);
}

} // namespace zovek

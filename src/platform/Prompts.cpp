#include "Prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace zovek {

Prompts::Answer QtPrompts::message(const QString &text, Buttons buttons, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, m_parent ? m_parent : QApplication::activeWindow());
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // The close box of a Yes-No box counts as the safe answer.
        return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<QString> QtPrompts::input(const QString &prompt, const QString &title, const QString &preset)
{
    bool ok = false;
    QString text = QInputDialog::getText(m_parent ? m_parent : QApplication::activeWindow(), title, prompt,
                                         QLineEdit::Normal, preset, &ok);
    if (!ok)
        return std::nullopt;
    return text;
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
    WholeNameDialog dialog(parent ? parent : QApplication::activeWindow(), title, preset);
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
    return runFileDialog(m_parent, QFileDialog::AcceptOpen, title, filter, preset, selectedFilter);
}

std::optional<QString> QtPrompts::saveFile(const QString &title, const QString &filter, const QString &preset,
                                           const QString &selectedFilter)
{
    return runFileDialog(m_parent, QFileDialog::AcceptSave, title, filter, preset, selectedFilter);
}

} // namespace zovek

#include "Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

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

std::optional<QString> QtPrompts::openFile(const QString &title, const QString &filter, const QString &preset,
                                           const QString &selectedFilter)
{
    QString selected = selectedFilter;
    QString name = QFileDialog::getOpenFileName(m_parent ? m_parent : QApplication::activeWindow(), title, preset, filter,
                                                selected.isEmpty() ? nullptr : &selected);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtPrompts::saveFile(const QString &title, const QString &filter, const QString &preset,
                                           const QString &selectedFilter)
{
    QString selected = selectedFilter;
    // The callers ask their own overwrite question, as the program always did.
    QString name = QFileDialog::getSaveFileName(m_parent ? m_parent : QApplication::activeWindow(), title, preset, filter,
                                                selected.isEmpty() ? nullptr : &selected,
                                                QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace zovek

#pragma once

#include "platform/ui/Prompts.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace zovek {

// Answers prompts from a queue, for tests. Every question is recorded with its exact text;
// a question with no scripted answer, or one whose text differs from what was expected,
// fails the running test.
class ScriptedPrompts : public Prompts
{
public:
    enum class Kind { Message, Input, OpenFile, SaveFile };

    struct Asked
    {
        Kind kind;
        QString text;  // message or prompt text; for file dialogs the preset
        QString title;
        Buttons buttons = Buttons::Ok;
        QString preset;  // an input box's default answer
        QString filter, selectedFilter;  // a file dialog's filters and the one preselected
        QPointer<QWidget> owner;  // the window the question is about, if one was named
        QString offered;  // the name the host's file dialog showed, when it was the one that answered
    };

    // Expect a message box; an empty expected text accepts any text.
    ScriptedPrompts &expectMessage(const QString &text, Answer answer = Answer::Ok);
    ScriptedPrompts &expectInput(const QString &prompt, std::optional<QString> answer);
    ScriptedPrompts &expectOpenFile(std::optional<QString> answer);
    ScriptedPrompts &expectSaveFile(std::optional<QString> answer);
    // The host's own save dialog answers, accepted with the name it offers, as a user who only
    // presses Save: what the program gives it and what it makes of that are both under test.
    ScriptedPrompts &expectSaveFileAsOffered();
    // Runs while the prompt is up, before it answers (for work a person would do meanwhile).
    ScriptedPrompts &then(std::function<void()> action);

    Answer message(const QString &text, Buttons buttons, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &preset) override;
    std::optional<QString> openFile(const QString &title, const QString &filter, const QString &preset,
                                            const QString &selectedFilter = QString()) override;
    std::optional<QString> saveFile(const QString &title, const QString &filter, const QString &preset,
                                            const QString &selectedFilter = QString()) override;

    std::unique_ptr<Progress> progress(const QString &text, const QString &title) override;

    // A progress window, as it was shown: its text, each step it was told (done, total), and
    // whether it is still up and whether it answered as cancelled.
    struct ProgressShown
    {
        QString text, title;
        QList<std::pair<qint64, qint64>> steps;
        bool up = true;
        bool cancelled = false;
    };
    // Progress windows are no questions and need no script; the next one shown answers as
    // cancelled once it is told that `done` steps or more are done.
    ScriptedPrompts &cancelProgressAt(qint64 done);
    const QList<ProgressShown> &progressShown() const { return m_progress; }

    const QList<Asked> &asked() const { return m_asked; }
    QStringList messages() const;
    bool allAnswered() const { return m_queue.empty(); }
    // Problems met so far: unexpected or mismatched prompts.
    const QStringList &failures() const { return m_failures; }

private:
    struct Expected
    {
        Kind kind;
        QString text;
        Answer answer = Answer::Ok;
        std::optional<QString> reply;
        std::function<void()> action;
        bool hostDialog = false;
    };
    const Expected *take(Kind kind, const QString &text);
    void fail(const QString &why);

    std::deque<Expected> m_queue;
    Expected m_current;
    QList<Asked> m_asked;
    QStringList m_failures;
    QList<ProgressShown> m_progress;
    std::optional<qint64> m_cancelAt;
};

} // namespace zovek

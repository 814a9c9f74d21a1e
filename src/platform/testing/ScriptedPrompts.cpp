#include "ScriptedPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace zovek {

// Gives a kind's name for failure texts; "?" is reached only by a value outside the enum.
static const char *kindName(ScriptedPrompts::Kind k)
{
    switch (k) {
    case ScriptedPrompts::Kind::Message:
        return "message box";
    case ScriptedPrompts::Kind::Input:
        return "input box";
    case ScriptedPrompts::Kind::OpenFile:
        return "open dialog";
    case ScriptedPrompts::Kind::SaveFile:
        return "save dialog";
    }
    return "?";
}

ScriptedPrompts &ScriptedPrompts::expectMessage(const QString &text, Answer answer)
{
    m_queue.push_back({Kind::Message, text, answer, std::nullopt, {}});
    return *this;
}

ScriptedPrompts &ScriptedPrompts::expectInput(const QString &prompt, std::optional<QString> answer)
{
    m_queue.push_back({Kind::Input, prompt, Answer::Ok, std::move(answer), {}});
    return *this;
}

ScriptedPrompts &ScriptedPrompts::expectOpenFile(std::optional<QString> answer)
{
    // File dialogs are matched by kind alone: the expected text is empty, so take() skips its text
    // check.
    m_queue.push_back({Kind::OpenFile, QString(), Answer::Ok, std::move(answer), {}});
    return *this;
}

ScriptedPrompts &ScriptedPrompts::expectSaveFile(std::optional<QString> answer)
{
    m_queue.push_back({Kind::SaveFile, QString(), Answer::Ok, std::move(answer), {}});
    return *this;
}

ScriptedPrompts &ScriptedPrompts::expectSaveFileAsOffered()
{
    // No reply is scripted; the answer is whatever the host dialog returns once it is accepted.
    Expected e{Kind::SaveFile, QString(), Answer::Ok, std::nullopt, {}};
    e.hostDialog = true;
    m_queue.push_back(std::move(e));
    return *this;
}

ScriptedPrompts &ScriptedPrompts::then(std::function<void()> action)
{
    // Attaches the action to the expectation queued last; take() runs it when that prompt is met.
    // With an empty queue it does nothing.
    if (!m_queue.empty())
        m_queue.back().action = std::move(action);
    return *this;
}

namespace {

class RecordedProgress : public Progress
{
public:
    // The entry is held by index, as the last one in the list, because a reference into the list
    // could be invalidated when later progress entries are appended; so this must be built right
    // after progress() appends it.
    RecordedProgress(QList<ScriptedPrompts::ProgressShown> &all, std::optional<qint64> cancelAt)
        : m_all(all), m_index(all.size() - 1), m_cancelAt(cancelAt)
    {
    }
    ~RecordedProgress() override { m_all[m_index].up = false; }

    bool advance(qint64 done, qint64 total) override
    {
        ScriptedPrompts::ProgressShown &shown = m_all[m_index];
        shown.steps.append({done, total});
        // Once cancelled, the flag stays set, so every later advance also returns false. With
        // cancelAt 50: advance(40,100) gives true, advance(60,100) false, advance(70,100) false.
        if (m_cancelAt && done >= *m_cancelAt)
            shown.cancelled = true;
        return !shown.cancelled;
    }

private:
    QList<ScriptedPrompts::ProgressShown> &m_all;
    qsizetype m_index;
    std::optional<qint64> m_cancelAt;
};

} // namespace

ScriptedPrompts &ScriptedPrompts::cancelProgressAt(qint64 done)
{
    // Applies only to the next progress() call, which resets it with std::exchange.
    m_cancelAt = done;
    return *this;
}

std::unique_ptr<Progress> ScriptedPrompts::progress(const QString &text, const QString &title)
{
    takeOwner();
    m_progress.append({text, title, {}, true, false});
    // RecordedProgress keeps a reference to m_progress, so this object must outlive the progress
    // it returns.
    return std::make_unique<RecordedProgress>(m_progress, std::exchange(m_cancelAt, std::nullopt));
}

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Asked &a : m_asked)
        if (a.kind == Kind::Message)
            out << a.text;
    return out;
}

void ScriptedPrompts::fail(const QString &why)
{
    m_failures << why;
    // Inside a running test this marks it failed; the harness also checks failures() at cleanup.
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
}

const ScriptedPrompts::Expected *ScriptedPrompts::take(Kind kind, const QString &text)
{
    if (m_queue.empty()) {
        fail(QStringLiteral("unexpected %1: \"%2\"").arg(QLatin1String(kindName(kind)), text));
        return nullptr;
    }
    // The expectation is moved into m_current, so the returned pointer stays valid until the next
    // take().
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    if (m_current.kind != kind) {
        fail(QStringLiteral("expected a %1 but got a %2: \"%3\"")
                 .arg(QLatin1String(kindName(m_current.kind)), QLatin1String(kindName(kind)), text));
        return nullptr;
    }
    // An expectation with empty text accepts any text.
    if (!m_current.text.isEmpty() && m_current.text != text) {
        fail(QStringLiteral("%1 text differs:\n  expected \"%2\"\n  actual   \"%3\"")
                 .arg(QLatin1String(kindName(kind)), m_current.text, text));
        return nullptr;
    }
    // The action runs after a match but before the caller gets the answer, so a test can act while
    // the prompt is up.
    if (m_current.action)
        m_current.action();
    return &m_current;
}

Prompts::Answer ScriptedPrompts::message(const QString &text, Buttons buttons, const QString &title)
{
    m_asked.push_back({Kind::Message, text, title, buttons, {}, {}, {}, takeOwner(), {}});
    const Expected *e = take(Kind::Message, text);
    // On a failed match this returns the most cautious answer the buttons allow: Ok for OK alone,
    // No for Yes/No, and Cancel for Yes/No/Cancel.
    if (!e)
        return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    // These checks fail the test when the scripted answer is not one the box offers, yet they
    // still return it.
    if (buttons == Buttons::Ok && e->answer != Answer::Ok)
        fail(QStringLiteral("message box \"%1\" offers OK only").arg(text));
    if (buttons == Buttons::YesNo && (e->answer == Answer::Ok || e->answer == Answer::Cancel))
        fail(QStringLiteral("message box \"%1\" offers Yes and No only").arg(text));
    if (buttons == Buttons::YesNoCancel && e->answer == Answer::Ok)
        fail(QStringLiteral("message box \"%1\" offers Yes, No and Cancel only").arg(text));
    return e->answer;
}

std::optional<QString> ScriptedPrompts::input(const QString &prompt, const QString &title, const QString &preset)
{
    m_asked.push_back({Kind::Input, prompt, title, Buttons::Ok, preset, {}, {}, takeOwner(), {}});
    const Expected *e = take(Kind::Input, prompt);
    return e ? e->reply : std::nullopt;
}

std::optional<QString> ScriptedPrompts::openFile(const QString &title, const QString &filter, const QString &preset,
                                                 const QString &selectedFilter)
{
    // For file dialogs the preset name is what gets recorded as the text.
    m_asked.push_back({Kind::OpenFile, preset, title, Buttons::Ok, {}, filter, selectedFilter, takeOwner(), {}});
    const Expected *e = take(Kind::OpenFile, QString());
    return e ? e->reply : std::nullopt;
}

namespace {

// The host's save dialog, accepted as soon as it shows with the name it offers; offered is
// that name as its name box showed it.
std::optional<QString> acceptedAsOffered(const QString &title, const QString &filter, const QString &preset,
                                         const QString &selectedFilter, QString &offered)
{
    // The timer is started before host.saveFile is called, so it can fire while that call shows
    // its dialog; it checks every 5 ms for a visible QFileDialog.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                poll.stop();
                // Where no child has this name, offered stays empty.
                if (const auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    offered = edit->text();
                // Queued, so accept runs after this timer slot has returned and not inside it.
                QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
                return;
            }
    });
    poll.start();
    QtPrompts host;
    return host.saveFile(title, filter, preset, selectedFilter);
}

} // namespace

std::optional<QString> ScriptedPrompts::saveFile(const QString &title, const QString &filter, const QString &preset,
                                                 const QString &selectedFilter)
{
    m_asked.push_back({Kind::SaveFile, preset, title, Buttons::Ok, {}, filter, selectedFilter, takeOwner(), {}});
    const Expected *e = take(Kind::SaveFile, QString());
    if (!e)
        return std::nullopt;
    if (!e->hostDialog)
        return e->reply;
    // The index is taken before the dialog runs, so that offered is written to this save's own
    // record.
    const qsizetype at = m_asked.size() - 1;
    QString offered;
    const auto chosen = acceptedAsOffered(title, filter, preset, selectedFilter, offered);
    m_asked[at].offered = offered;
    return chosen;
}

} // namespace zovek

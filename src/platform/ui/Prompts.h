#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zovek {

// A progress window over long work, up while the object lasts, with a Cancel button.
class Progress
{
public:
    virtual ~Progress() = default;
    // `done` of the work's `total` steps are done; false once the user has cancelled. The
    // windows are drawn again meanwhile, so none is left frozen with a question's remains on it.
    virtual bool advance(qint64 done, qint64 total) = 0;
};

// Every question the system asks the user goes through here, so tests can answer from a script.
class Prompts
{
public:
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    static inline const QString kTitle = QStringLiteral("ZOVEK");

    virtual ~Prompts() = default;

    // A message box with the text alone, no icon.
    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok, const QString &title = kTitle) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title, const QString &preset) = 0;
    // The common file dialog. filter is in Qt's form ("Data files (*.dat)"), its patterns read
    // as on Windows ("*.*" is every file); the preset name may carry a folder; selectedFilter,
    // one of filter's entries, is preselected. Returns the full chosen name, exactly as typed,
    // or nullopt when cancelled.
    virtual std::optional<QString> openFile(const QString &title, const QString &filter, const QString &preset,
                                            const QString &selectedFilter = QString()) = 0;
    virtual std::optional<QString> saveFile(const QString &title, const QString &filter, const QString &preset,
                                            const QString &selectedFilter = QString()) = 0;

    // A progress window with `text` and a Cancel button over long work; while it is up no other
    // window takes the user's input. Without one of its own a prompter shows none and never
    // cancels.
    virtual std::unique_ptr<Progress> progress(const QString &text, const QString &title = kTitle);

    // Names the window the next question is about (WindowPrompts does it for every question of
    // its window). Only the next question takes it: one that another window asks meanwhile is
    // not about this window.
    void aboutWindow(QWidget *owner) { m_owner = owner; }

protected:
    // The window named for this question, if any, taken once.
    QWidget *takeOwner()
    {
        QWidget *owner = m_owner;
        m_owner = nullptr;
        return owner;
    }

private:
    QPointer<QWidget> m_owner;
};

// The prompts of one window: every question goes to the shared prompts as being about it, or
// about the window that owner names at the moment of asking.
class WindowPrompts : public Prompts
{
public:
    WindowPrompts(Prompts &prompts, QWidget *owner)
        : m_prompts(prompts), m_window([w = QPointer<QWidget>(owner)] { return w.data(); })
    {
    }
    WindowPrompts(Prompts &prompts, std::function<QWidget *()> owner) : m_prompts(prompts), m_window(std::move(owner)) {}

    Answer message(const QString &text, Buttons buttons, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &preset) override;
    std::optional<QString> openFile(const QString &title, const QString &filter, const QString &preset,
                                    const QString &selectedFilter = QString()) override;
    std::optional<QString> saveFile(const QString &title, const QString &filter, const QString &preset,
                                    const QString &selectedFilter = QString()) override;
    std::unique_ptr<Progress> progress(const QString &text, const QString &title) override;

private:
    Prompts &m_prompts;
    std::function<QWidget *()> m_window;
};

// The real dialogs, each modal for the whole program. A question about a window is parented to
// it, so the window manager keeps it in front of that window; a question about a window not on
// the screen goes to the parent given here or to the active window.
class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}

    Answer message(const QString &text, Buttons buttons, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &preset) override;
    std::optional<QString> openFile(const QString &title, const QString &filter, const QString &preset,
                                            const QString &selectedFilter = QString()) override;
    std::optional<QString> saveFile(const QString &title, const QString &filter, const QString &preset,
                                            const QString &selectedFilter = QString()) override;
    std::unique_ptr<Progress> progress(const QString &text, const QString &title) override;

private:
    QWidget *takeVisibleOwner();
    QWidget *parentFor(QWidget *owner) const;

    QWidget *m_parent;
};

} // namespace zovek

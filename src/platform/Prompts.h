#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace zovek {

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
};

// The real dialogs.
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

private:
    QWidget *m_parent;
};

} // namespace zovek

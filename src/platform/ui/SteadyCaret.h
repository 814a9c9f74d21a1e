#pragma once

#include <QObject>

#include <optional>

class QPlainTextEdit;

namespace zovek {

// Holds a text box's caret steady, without blinking, while it stands in a line of many thousand
// characters: each blink draws the caret's whole line again, and on such a line that keeps a core
// busy while nothing happens. The blink is the program's setting; only the widget with the focus
// blinks, so the setting is changed only while this box has the focus, and given back when it
// loses it or the caret moves to a shorter line.
class SteadyCaret : public QObject
{
public:
    // Lines of more characters than this have a steady caret.
    static constexpr int kLongLine = 10000;

    explicit SteadyCaret(QPlainTextEdit *box);
    ~SteadyCaret() override;

    // Looks again at where the caret stands (the box's text was replaced).
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_box;
    std::optional<int> m_flashTime;  // the setting given back, while the caret is held steady
};

} // namespace zovek

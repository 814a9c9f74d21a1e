#pragma once

#include <QComboBox>

namespace zovek {

// A chooser with an editable text and a drop-down list. Setting its text from code runs the change
// handler just as typing does; adding to or clearing the list leaves the text alone, and picking an
// entry raises click. A text longer than the box shows from its start, except while it is typed in,
// and whole in the box's tooltip.
class Chooser : public QComboBox
{
    Q_OBJECT
public:
    explicit Chooser(QWidget *parent = nullptr);

    QString text() const { return currentText(); }
    // Does nothing when the text is already that text.
    void setText(const QString &text);

    void addItem(const QString &item, int index = -1);
    void removeItem(int index);
    // Empties the list and the text.
    void clearAll();
    QString item(int index) const { return itemText(index); }
    int listCount() const { return count(); }
    int listIndex() const { return currentIndex(); }
    // Selects an entry, which makes it the text.
    void setListIndex(int index);
    QStringList items() const;

    // The list drops down wide enough for its longest entry.
    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

signals:
    void change();
    void click();

private:
    void showStart();

    bool m_quiet = false;
};

} // namespace zovek

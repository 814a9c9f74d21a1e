#pragma once

#include "platform/core/NumberReading.h"
#include "platform/fonts/FontFaces.h"

#include <QPushButton>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QColor;
class QFont;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QWidget;

namespace zovek {

class Prompts;

// What every window is built from: captions, buttons, boxes and menu titles placed in twips,
// colours and fonts applied one way, and the conversions between the cores' text and Qt's.

// Text from the cores into Qt and back.
inline QString q(const std::string &s)
{
    return QString::fromStdString(s);
}
inline std::string str(const QString &s)
{
    return s.toStdString();
}

// A colour given as &H00BBGGRR.
QColor bgrColour(std::uint32_t bgr);
// One of the 16 classic colours, numbered 0 (black) to 15 (bright white).
QColor classicColour(int number);
// Colours go through the palette, never a style sheet, so every control takes them alike.
void setTextColour(QWidget *w, const QColor &colour);
// A control's background: its face and, for a box, its field.
void setBackColour(QWidget *w, const QColor &colour);
// A window's or panel's own background; the boxes on it keep their fields.
void setAreaColour(QWidget *w, const QColor &colour);

// The font set `step` points smaller at a time until `fits` takes it or it is `smallest` points:
// the substituted faces are wider than the designed ones, and a text must still show whole.
QFont shrunkToFit(QFont font, double smallest, double step, const std::function<bool(const QFont &)> &fits);

// The label's font set half a point smaller at a time, down to `smallest` points, until its whole
// text shows inside it: on one line, or within its height where the label wraps its words.
void fitToLabel(QLabel *label, double smallest);

// A button that acts on Enter while it has the focus, in every window and dialog.
class FormButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// A caption placed in twips, top-left aligned; a colour (&H00BBGGRR) or the window text's.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height,
                  std::optional<std::uint32_t> colour = std::nullopt);
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, int left, int top, int width,
                        int height);
// A plain text box placed in twips.
QLineEdit *makeTextBox(QWidget *parent, const char *name, int left, int top, int width, int height);
// A read-only note of several lines placed in twips, as the dialogs show their advice. It shows
// whole lines only: the strip under the last whole line stays blank rather than show the top half
// of the next, which the scroll bar brings up.
QPlainTextEdit *makeNoteBox(QWidget *parent, const char *name, int left, int top, int width, int height);
// Tab visits the controls in the order given.
void setTabChain(std::initializer_list<QWidget *> controls);
// A menu title that acts when clicked.
QAction *makeDirectMenu(QMenuBar *bar, const char *name, const QString &caption);
// A caption on the system window colour, as the dialogs' row captions stand.
void onWindowColour(QLabel *label);

// Puts each label under its own menu title as the bar lays the titles out at run time,
// centred on the title where room allows, and never closer than a few pixels to its neighbour
// nor left of minLeft.
void placeUnderMenuTitles(QMenuBar *bar, const std::vector<std::pair<QAction *, QWidget *>> &labels, int minLeft = 0);
// The same, again whenever the bar is laid out anew (shown, resized, titles changed).
void keepUnderMenuTitles(QMenuBar *bar, std::vector<std::pair<QAction *, QWidget *>> labels, int minLeft = 0);

// A note whose runs of three or more blanks start a new line, as the notes' blank runs do in the
// windows they were written for.
QString breakAtBlankRuns(const QString &text);

// The data file holds one byte per character (SingleByteText.h). Its text shows one byte to one
// character (Latin-1), and a box's text goes back to the same bytes.
QString fileText(const std::string &bytes);
std::string fileBytes(const QString &text);
// The message that refuses the characters of text that no single byte holds; empty when it has
// none.
QString oneByteRefusal(const QString &text);
// A box whose text goes into the data file: typing or pasting a character that no single byte
// holds is refused with a message, and the box keeps the text it had.
void keepSingleBytes(QLineEdit *box, Prompts &prompts);

// Numbers typed into boxes and cells are the user's: the decimal separator of the user's locale
// (as UTF-8) counts as the point does.
std::string userDecimalSeparator();
// A number box remembers what the user typed into it, so that a number the program put there
// reads as the program wrote it, and one the user typed in the user's notation.
void noteTyping(QLineEdit *box);
// A number box as it reads: the number at the start of its text, blanks skipped, 0 when blank.
NumberReading boxReading(const QLineEdit *box);
// False, after telling the user what is wrong and putting the cursor into the box, when the box
// holds more than its number or a number that reads two ways; name is the box's caption.
bool boxHoldsNumber(QLineEdit *box, const QString &name, Prompts &prompts);

} // namespace zovek

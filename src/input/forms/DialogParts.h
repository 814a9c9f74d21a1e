#pragma once

#include "input/InputValue.h"
#include "input/SectionStatus.h"

#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QString;
class QWidget;

namespace zovek {

class NumberBox;
class StatusLabel;

// The controls the input program's dialogs and menu windows are made of, placed in twips.

// A caption; no colour keeps the window text colour.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height,
                  std::optional<std::uint32_t> colour = std::nullopt);
NumberBox *makeBox(QWidget *parent, const char *name, int left, int top, int width, int height);
QPushButton *makeButton(QWidget *parent, const char *name, const char *caption, int left, int top, int width,
                        int height);
// A status label under a menu title, at top 120 and 255 high.
StatusLabel *makeStatusLabel(QWidget *parent, const char *name, const char *tip, int left, int width,
                             const SectionStatus &design);
// A menu title that acts when clicked.
QAction *makeDirectMenu(QMenuBar *bar, const char *name, const char *caption);
void setTextColour(QLabel *label, std::uint32_t bgr);
// A caption on the system window colour, as the dialogs' row captions stand.
void onWindowColour(QLabel *label);

// A count behind a data-group menu counts as zero when it is 0, never given, or the empty text.
bool countsAsZero(const InputValue &v);
// "A blank status" as the menu windows are built with: one blank in blue.
inline SectionStatus blankStatus() { return {" ", StatusBlue}; }

} // namespace zovek

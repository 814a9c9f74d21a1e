#pragma once

#include "input/InputValue.h"
#include "input/SectionStatus.h"
#include "platform/ui/FormKit.h"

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

// The input program's own controls, beside the form kit's, placed in twips.

NumberBox *makeBox(QWidget *parent, const char *name, int left, int top, int width, int height);
// A status label under a menu title, at top 120 and 255 high.
StatusLabel *makeStatusLabel(QWidget *parent, const char *name, const char *tip, int left, int width,
                             const SectionStatus &design);

// A count behind a data-group menu counts as zero when it is 0, never given, or the empty text.
bool countsAsZero(const InputValue &v);
// "A blank status" as the menu windows are built with: one blank in blue.
inline SectionStatus blankStatus() { return {" ", StatusBlue}; }

} // namespace zovek

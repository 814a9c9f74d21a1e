#pragma once

#include <QFont>
#include <QString>

namespace zovek {

// A font asked for by the name the windows were designed with ("MS Sans Serif", "Courier New",
// "Courier", "Times New Roman"); one substitution table picks the installed face, for the
// screen and the printer alike.
QFont formFont(const QString &family, double points, bool bold = false);

} // namespace zovek

#pragma once

#include <QFont>
#include <QString>

namespace zovek {

// The fonts the windows were designed with, mapped to families installed here: the "Courier"
// ones to a fixed-pitch family so tables stay aligned, the sans and serif faces to their kin.
QFont classicFont(const QString &family, double points, bool bold);

} // namespace zovek

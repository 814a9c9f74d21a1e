#pragma once

#include <QString>

namespace zovek {

class Chooser;

// Lists the folder's files matching pattern into box and returns their number. A folder without
// a final separator leaves box untouched. A listing failure leaves its error number in *error
// (box may then be left cleared) and the host's words for why in *reason.
short FillFileList(const QString &folder, const QString &pattern, Chooser &box, int *error = nullptr,
                   QString *reason = nullptr);

// The chooser's current text.
QString GetComboText(const Chooser &box);

} // namespace zovek

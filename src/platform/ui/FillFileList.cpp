#include "FillFileList.h"

#include "platform/ui/Chooser.h"
#include "platform/save/NativeName.h"
#include "platform/core/Paths.h"

#include <algorithm>

namespace zovek {

short FillFileList(const QString &folder, const QString &pattern, Chooser &box, int *error, QString *reason)
{
    if (error)
        *error = 0;
    const std::string dir = nativeName(folder);
    if (!endsWithSep(dir))
        return 0;
    box.clearAll();
    std::vector<std::string> names;
    std::string why;
    if (const int err = listFiles(dir, nativeName(pattern), names, &why)) {
        if (error)
            *error = err;
        if (reason)
            *reason = QString::fromLocal8Bit(why);
        return 0;
    }
    for (const std::string &n : names)
        box.addItem(shownName(n));
    if (!names.empty())
        box.setListIndex(0);
    return short(std::min<std::size_t>(names.size(), 32767));
}

QString GetComboText(const Chooser &box)
{
    return box.text();
}

} // namespace zovek

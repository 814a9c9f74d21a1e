#include "FillFileList.h"

#include "platform/ui/Chooser.h"
#include "platform/save/NativeName.h"
#include "platform/core/Paths.h"

#include <algorithm>

namespace zovek {

short FillFileList(const QString &folder, const QString &pattern, Chooser &box, int *error)
{
    if (error)
        *error = 0;
    const std::string dir = nativeName(folder);
    if (!endsWithSep(dir))
        return 0;
    box.clearAll();
    std::vector<std::string> names;
    if (const int err = listFiles(dir, nativeName(pattern), names)) {
        if (error)
            *error = err;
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

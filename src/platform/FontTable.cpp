#include "FontTable.h"

#include <QStringList>

namespace zovek {

namespace {

struct Substitute
{
    const char *designed;
    QStringList installed;
    QFont::StyleHint hint;
    double scale; // the installed faces run wider than the designed ones
};

const Substitute &substituteFor(const QString &family)
{
    static const Substitute table[] = {
        {"Courier New", {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, QFont::TypeWriter, 1.0},
        {"Courier", {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, QFont::TypeWriter, 1.0},
        {"MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"}, QFont::SansSerif, 0.92},
        {"Small Fonts", {"Liberation Sans", "Arial", "DejaVu Sans"}, QFont::SansSerif, 0.92},
        {"Arial", {"Liberation Sans", "Arial", "DejaVu Sans"}, QFont::SansSerif, 0.92},
        {"MS Serif", {"Liberation Serif", "Times New Roman", "DejaVu Serif"}, QFont::Serif, 0.92},
        {"Times New Roman", {"Liberation Serif", "Times New Roman", "DejaVu Serif"}, QFont::Serif, 0.92},
    };
    for (const Substitute &s : table)
        if (family.compare(QLatin1String(s.designed), Qt::CaseInsensitive) == 0)
            return s;
    return table[2];
}

} // namespace

QFont classicFont(const QString &family, double points, bool bold)
{
    const Substitute &s = substituteFor(family);
    QFont font;
    font.setFamilies(s.installed);
    font.setStyleHint(s.hint);
    if (s.hint == QFont::TypeWriter)
        font.setFixedPitch(true);
    font.setPointSizeF(points * s.scale);
    font.setBold(bold);
    return font;
}

} // namespace zovek

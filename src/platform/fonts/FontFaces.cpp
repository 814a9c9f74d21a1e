#include "platform/fonts/FontFaces.h"

#include <QStringList>

namespace zovek {

QFont formFont(const QString &family, double points, bool bold)
{
    static const bool installed = [] {
        const QStringList sans{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")};
        const QStringList mono{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                               QStringLiteral("Monospace")};
        const QStringList serif{QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif"), QStringLiteral("Serif")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitutions(QStringLiteral("Courier New"), mono);
        QFont::insertSubstitutions(QStringLiteral("Courier"), mono);
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"), serif);
        // The faces the help figures' captions name.
        QFont::insertSubstitutions(QStringLiteral("MS Serif"), serif);
        QFont::insertSubstitutions(QStringLiteral("Small Fonts"), sans);
        QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
        return true;
    }();
    (void)installed;
    QFont f(family);
    // The "Courier" faces stay fixed-pitch wherever they are substituted, so tables keep aligned.
    if (family.startsWith(QStringLiteral("Courier"), Qt::CaseInsensitive)) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    }
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace zovek

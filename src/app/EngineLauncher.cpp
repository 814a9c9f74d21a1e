#include "app/EngineLauncher.h"

namespace zovek {

EngineRequest engineRequest(const QString &fileChooserText)
{
    if (fileChooserText.right(4).toUpper() == QLatin1String(".DAT"))
        return {fileChooserText.chopped(4), fileChooserText};
    return {fileChooserText, fileChooserText + QStringLiteral(".DAT")};
}

} // namespace zovek

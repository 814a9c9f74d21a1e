#include "NativeName.h"

#include <QFile>

namespace zovek {

std::string nativeName(const QString &name)
{
    return QFile::encodeName(name).toStdString();
}

QString shownName(const std::string &name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

} // namespace zovek

#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace zovek {

// The pages of a PDF file, counted by its page objects (not the page tree); -1 when unreadable.
inline int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace zovek

#include "input/DataFile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace zovek;

// Every data file in the folder must read without a mistake and write back byte for byte.
class DataFileRoundtrip : public QObject {
    Q_OBJECT

    static QStringList files()
    {
        return QDir(QStringLiteral(ZOVEK_TEST_DATA "/datafiles")).entryList({QStringLiteral("*.DAT")}, QDir::Files, QDir::Name);
    }

private slots:
    void folderHoldsFiles() { QVERIFY2(!files().isEmpty(), "no *.DAT files under tests/data/datafiles"); }

    void readWriteGivesSameBytes_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(ZOVEK_TEST_DATA "/datafiles"));
        for (const QString &name : files())
            QTest::newRow(name.toUtf8().constData()) << dir.filePath(name);
    }

    void readWriteGivesSameBytes()
    {
        QFETCH(QString, path);
        std::string original;
        QCOMPARE(readWholeFile(path.toStdString(), original), 0);
        auto p = std::make_unique<Problem>();
        const ReadResult r = readDataFile(original, *p);
        QVERIFY2(r.ok(), qPrintable(QStringLiteral("read error %1").arg(r.error)));
        QCOMPARE(int(r.version), int(FileVersion::Current));
        std::string written;
        QCOMPARE(writeDataFile(*p, written), 0);
        if (written != original) {
            const QStringList a = QString::fromLatin1(original.data(), qsizetype(original.size())).split(QStringLiteral("\r\n"));
            const QStringList b = QString::fromLatin1(written.data(), qsizetype(written.size())).split(QStringLiteral("\r\n"));
            for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
                QCOMPARE(b[i], a[i]);
            QCOMPARE(b.size(), a.size());
            QFAIL("bytes differ");
        }
    }
};

QTEST_APPLESS_MAIN(DataFileRoundtrip)
#include "tst_DataFileRoundtrip.moc"

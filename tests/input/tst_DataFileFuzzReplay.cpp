#include "input/DataFile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace zovek;

// The saved inputs of the data-file fuzzer, read again under the ordinary build: the reader
// must end every one of them, either with a model or with its message.
class DataFileFuzzReplay : public QObject {
    Q_OBJECT

private slots:
    void replay()
    {
        const QDir dir(QStringLiteral(ZOVEK_FUZZ_CORPUS));
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY2(!names.isEmpty(), "the fuzz corpus is missing");
        const auto pristine = std::make_unique<Problem>();
        auto p = std::make_unique<Problem>();
        for (const QString &name : names) {
            std::string bytes;
            QCOMPARE(readWholeFile(dir.filePath(name).toStdString(), bytes), 0);
            *p = *pristine;
            const ReadResult r = readDataFile(bytes, *p);
            QVERIFY2(r.ok() == r.message.empty(), qPrintable(name));
            if (!r.ok()) {
                QCOMPARE(r.message, std::string(DataFileReadError));
                continue;
            }
            std::string out;
            writeDataFile(*p, out); // what was read must also write without overrunning an array
        }
    }
};

QTEST_APPLESS_MAIN(DataFileFuzzReplay)
#include "tst_DataFileFuzzReplay.moc"

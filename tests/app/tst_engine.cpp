#include "AppFixture.h"

#include "app/EngineLauncher.h"
#include "app/frmZOVEK.h"
#include "platform/Chooser.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zovek;

class TestEngine : public QObject
{
    Q_OBJECT
private slots:
    void request_data();
    void request();
    void startsEngineWithOneArgument_data();
    void startsEngineWithOneArgument();
    void missingEngineIsReported();
    void typedPrefixReachesEngine();
    void folderNameNotUtf8();
};

void TestEngine::request_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("after");
    QTest::newRow("no extension gets one") << "EX1" << "EX1" << "EX1.DAT";
    QTest::newRow("lower-case extension kept") << "ex1.dat" << "ex1" << "ex1.dat";
    QTest::newRow("empty chooser") << "" << "" << ".DAT";
    QTest::newRow("other extension is part of the name") << "ex1.txt" << "ex1.txt" << "ex1.txt.DAT";
}

void TestEngine::request()
{
    QFETCH(QString, chooser);
    QFETCH(QString, base);
    QFETCH(QString, after);
    const EngineRequest r = engineRequest(chooser);
    QCOMPARE(r.baseName, base);
    QCOMPARE(r.chooserText, after);
}

void TestEngine::startsEngineWithOneArgument_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "SLOPES" << "EX1.DAT";
    QTest::newRow("blanks") << "my slopes" << "dam one.DAT";
    QTest::newRow("shell characters") << "a;b $(touch x) 'q'" << "\"x\"`y`.DAT";
}

void TestEngine::startsEngineWithOneArgument()
{
    QFETCH(QString, folderName);
    QFETCH(QString, fileName);
    AppFixture fx;
    const QString engine = fx.appFolder() + QStringLiteral("/VIVERODE.exe");
    QVERIFY(QFile::copy(QStringLiteral(FAKE_ENGINE), engine));
    QFile(engine).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString folder = fx.makeFolder(folderName);
    AppFixture::touch(folder, {fileName});
    fx.writeDataPath({folder});
    frmZOVEK *m = fx.start();
    QCOMPARE(m->cmbFileName->text(), fileName);

    m->cmdANALYSIS->click();
    const QString record = fx.appFolder() + QStringLiteral("/engine-args.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("1\n") + folder + fileName.chopped(4) + "\n");
    QVERIFY(!QFile::exists(folder + QStringLiteral("x")));
    QVERIFY(fx.promptsDone());
}

void TestEngine::missingEngineIsReported()
{
    AppFixture fx;
    const QString folder = fx.makeFolder(QStringLiteral("S"));
    AppFixture::touch(folder, {"EX1.DAT"});
    fx.writeDataPath({folder});
    frmZOVEK *m = fx.start();
    fx.prompts.expectMessage(QStringLiteral("The analysis program ") + m->AppDir +
                             QStringLiteral("VIVERODE.exe was not found.  Please put VIVERODE.exe in the folder of ZOVEK."));
    m->cmdANALYSIS->click();
    QVERIFY(fx.promptsDone());
}

void TestEngine::typedPrefixReachesEngine()
{
    AppFixture fx;
    const QString engine = fx.appFolder() + QStringLiteral("/VIVERODE.exe");
    QVERIFY(QFile::copy(QStringLiteral(FAKE_ENGINE), engine));
    QFile(engine).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString folder = fx.makeFolder(QStringLiteral("S"));
    AppFixture::touch(folder, {"TWOC.DAT"});
    fx.writeDataPath({folder});
    frmZOVEK *m = fx.start();
    // Completion works only in the active window, as a user types.
    m->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m));

    QLineEdit *file = m->cmbFileName->lineEdit();
    file->setFocus();
    file->clear();
    QTest::keyClicks(file, QStringLiteral("TW"));
    m->cmdANALYSIS->click();
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("TW.DAT"));
    const QString record = fx.appFolder() + QStringLiteral("/engine-args.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("1\n") + folder + QStringLiteral("TW\n"));
    QVERIFY(fx.promptsDone());
}

// A folder named in another encoding (Latin-1 here) is listed, handed to the engine and
// remembered byte for byte.
void TestEngine::folderNameNotUtf8()
{
    AppFixture fx;
    const QString engine = fx.appFolder() + QStringLiteral("/VIVERODE.exe");
    QVERIFY(QFile::copy(QStringLiteral(FAKE_ENGINE), engine));
    QFile(engine).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray folder = QFile::encodeName(fx.root()) + "/pr\xe9sa" + "/";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const int fd = ::open((folder + "DAM.DAT").constData(), O_CREAT | O_WRONLY, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    {
        QFile f(fx.dataPathFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(folder + "\r\n");
    }
    frmZOVEK *m = fx.start();
    QCOMPARE(m->cmbFileName->text(), QStringLiteral("DAM.DAT"));
    QVERIFY(m->cmbDataPath->text().contains(QChar(0xDCE9)));

    m->cmdANALYSIS->click();
    const QString record = fx.appFolder() + QStringLiteral("/engine-args.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("1\n") + folder + "DAM\n");

    m->cmdExit->click();
    QCOMPARE(fx.readDataPath(), folder + "\r\n");
    QVERIFY(fx.promptsDone());
    // QTemporaryDir cannot name what it did not make.
    ::unlink((folder + "DAM.DAT").constData());
    ::rmdir(folder.constData());
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"

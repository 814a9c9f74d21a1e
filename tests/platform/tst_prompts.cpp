#include "Patience.h"
#include "WhenShown.h"

#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QTextLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace zovek;
using namespace zovek::testing;

class TestPrompts : public QObject
{
    Q_OBJECT
private slots:
    void questionAboutAWindowStaysWithIt();
    void escapeAnswersTheSafeWay_data();
    void escapeAnswersTheSafeWay();
    void closingTheWindowAnswersItsQuestion();
    void windowNotOnScreenLendsNoParent();
    void minimisingTheWindowKeepsItsQuestionInView();
    void foldersAreNotBrokenAcrossLines();
    void progressWindowCancels();
};

// Parented to the window it is about, so the window manager keeps it in front of that window,
// and modal for the whole program, as is a question about no window in particular.
void TestPrompts::questionAboutAWindowStaysWithIt()
{
    QWidget plot;
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot, kPatienceMs));
    QtPrompts shared;
    WindowPrompts prompts(shared, &plot);

    QWidget *parent = nullptr;
    QWindow *transientParent = nullptr;
    bool modal = false;
    auto look = [&](QDialog *box) {
        parent = box->parentWidget();
        transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        modal = box->windowModality() == Qt::ApplicationModal && QApplication::activeModalWidget() == box;
    };
    whenShown<QMessageBox>([&](QMessageBox *box) {
        look(box);
        box->button(QMessageBox::Yes)->click();
    });
    QCOMPARE(prompts.message(QStringLiteral("Print?"), Prompts::Buttons::YesNo, Prompts::kTitle), Prompts::Answer::Yes);
    QCOMPARE(parent, &plot);
    QCOMPARE(transientParent, plot.windowHandle());
    QVERIFY(modal);

    whenShown<QInputDialog>([&](QInputDialog *box) {
        look(box);
        box->reject();
    });
    QCOMPARE(prompts.input(QStringLiteral("Contour Interval"), Prompts::kTitle, QStringLiteral(" .05")), std::nullopt);
    QCOMPARE(parent, &plot);
    QVERIFY(modal);

    whenShown<QMessageBox>([&](QMessageBox *box) {
        look(box);
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(shared.message(QStringLiteral("Elsewhere"), Prompts::Buttons::Ok, Prompts::kTitle), Prompts::Answer::Ok);
    QVERIFY(parent != &plot);
    QVERIFY(modal);
}

void TestPrompts::escapeAnswersTheSafeWay_data()
{
    QTest::addColumn<bool>("aboutWindow");
    QTest::newRow("about a window") << true;
    QTest::newRow("about nothing in particular") << false;
}

void TestPrompts::escapeAnswersTheSafeWay()
{
    QFETCH(bool, aboutWindow);
    QWidget plot;
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot, kPatienceMs));
    QtPrompts shared;
    WindowPrompts owned(shared, &plot);
    Prompts &prompts = aboutWindow ? static_cast<Prompts &>(owned) : shared;

    whenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(prompts.message(QStringLiteral("Print?"), Prompts::Buttons::YesNo, Prompts::kTitle), Prompts::Answer::No);
    whenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(prompts.message(QStringLiteral("Save?"), Prompts::Buttons::YesNoCancel, Prompts::kTitle),
             Prompts::Answer::Cancel);
    whenShown<QInputDialog>([](QInputDialog *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(prompts.input(QStringLiteral("Contour Interval"), Prompts::kTitle, QStringLiteral(" .05")), std::nullopt);
    whenShown<QInputDialog>([](QInputDialog *box) { QTest::keyClick(box, Qt::Key_Return); });
    QCOMPARE(prompts.input(QStringLiteral("Contour Interval"), Prompts::kTitle, QStringLiteral(" .05")),
             QStringLiteral(" .05"));
}

// The window a question is about goes away (closed, not minimised): the question gets the answer
// of its own close box instead of waiting for nobody.
void TestPrompts::closingTheWindowAnswersItsQuestion()
{
    QWidget plot;
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot, kPatienceMs));
    QtPrompts shared;
    WindowPrompts prompts(shared, &plot);

    bool waitedThroughMinimise = false;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        plot.showMinimized();
        QTest::qWait(20);
        waitedThroughMinimise = box->isVisible();
        plot.showNormal();
        plot.close();
    });
    QCOMPARE(prompts.message(QStringLiteral("Print?"), Prompts::Buttons::YesNo, Prompts::kTitle), Prompts::Answer::No);
    QVERIFY(waitedThroughMinimise);

    plot.show();
    whenShown<QInputDialog>([&](QInputDialog *) { plot.close(); });
    QCOMPARE(prompts.input(QStringLiteral("Contour Interval"), Prompts::kTitle, QStringLiteral(" .05")), std::nullopt);
}

// A hidden window cannot keep a question in front of anything: the question goes where it
// would have gone without it, and waits modally.
void TestPrompts::windowNotOnScreenLendsNoParent()
{
    QWidget hidden;
    QtPrompts shared;
    WindowPrompts prompts(shared, &hidden);
    QWidget *parent = &hidden;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(prompts.message(QStringLiteral("ERROR MESSAGE: "), Prompts::Buttons::Ok, Prompts::kTitle),
             Prompts::Answer::Ok);
    QVERIFY(parent != &hidden);
}

// A plot minimised while it asks would take its question down with it and leave every window
// waiting for an answer nobody sees: the plot comes back with its question in front.
void TestPrompts::minimisingTheWindowKeepsItsQuestionInView()
{
    QWidget plot;
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot, kPatienceMs));
    QtPrompts shared;
    WindowPrompts prompts(shared, &plot);
    bool restored = false, boxShown = false;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        plot.setWindowState(plot.windowState() | Qt::WindowMinimized);
        QTest::qWait(50);
        restored = !plot.isMinimized();
        boxShown = box->isVisible();
        box->button(QMessageBox::Yes)->click();
    });
    QCOMPARE(prompts.message(QStringLiteral("Print?"), Prompts::Buttons::YesNo, Prompts::kTitle), Prompts::Answer::Yes);
    QVERIFY(restored);
    QVERIFY(boxShown);
}

// A message that names folders keeps each on one line, wherever the box wraps its text.
void TestPrompts::foldersAreNotBrokenAcrossLines()
{
    const QString folder = QStringLiteral("/home/someone/.local/share/zovek/data");
    const QString other = QStringLiteral("/opt/zovek/share/zovek/data");
    const QString text = QStringLiteral("The folder ") + other +
                         QStringLiteral(" cannot be written, so the sample problems were put into your own folder ") +
                         folder + QStringLiteral(", where the program starts.");
    QtPrompts prompts;
    QStringList lines;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        for (QLabel *label : box->findChildren<QLabel *>())
            if (label->text().contains(QLatin1String("sample problems"))) {
                // The lines as the label breaks them at its width.
                QTextLayout layout(label->text(), label->font());
                QTextOption option;
                option.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(option);
                layout.beginLayout();
                for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                    l.setLineWidth(label->contentsRect().width());
                    lines << label->text().mid(l.textStart(), l.textLength()).remove(QChar(0x2060));
                }
                layout.endLayout();
            }
        box->button(QMessageBox::Ok)->click();
    });
    prompts.message(text, Prompts::Buttons::Ok, Prompts::kTitle);
    QVERIFY(lines.size() > 1);
    const QString joined = lines.join(QLatin1Char('\n'));
    QVERIFY2(joined.contains(folder) && joined.contains(other), qPrintable(joined));
}

// A progress window shows at once over the window it is about, keeps every other window from the
// user's input while it is up, and answers as cancelled once its Cancel button was pressed; it
// goes with the work.
void TestPrompts::progressWindowCancels()
{
    QWidget editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor, kPatienceMs));
    QtPrompts shared;
    WindowPrompts prompts(shared, &editor);
    auto progress = prompts.progress(QStringLiteral("Printing A.DAT"), QStringLiteral("PRINT"));
    QProgressDialog *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible())
            dialog = d;
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), &editor);
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("PRINT"));
    QCOMPARE(dialog->labelText(), QStringLiteral("Printing A.DAT"));
    QVERIFY(progress->advance(250, 1000));
    QCOMPARE(dialog->value(), 250);
    QPushButton *cancel = dialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!progress->advance(260, 1000));
    const QPointer<QProgressDialog> gone = dialog;
    progress.reset();
    QVERIFY(!gone);
}

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"

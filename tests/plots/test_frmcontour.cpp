#include "CanvasQuery.h"
#include "draw/CanvasPainter.h"
#include "RecordingPrinter.h"
#include "WhenShown.h"
#include "platform/testing/ScriptedPrompts.h"
#include "plots/frmContour.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace zovek;
using namespace zovek::testing;

namespace {

const QString kPrintQuestion =
    QStringLiteral("Want to print on the printer?\r\nIf view is blocked, drag to another postion.");
const QString kInterval = QStringLiteral("Contour Interval");
const QString kNoGrid =
    QStringLiteral("Contour Cannot be used when\r\nNSRCH<>0, or when NSRCH=0 but\r\nthe grid is not rectangular.");

std::string fakeErrorText(int n) { return "text for " + std::to_string(n); }

// A data folder holding one contour fixture under the name EX1.CON.
struct Folder
{
    QTemporaryDir dir;
    std::string dataFile;
    explicit Folder(const QString &fixture)
    {
        QFile::copy(QStringLiteral(ZOVEK_TEST_DATA "/contours/") + fixture, dir.filePath("EX1.CON"));
        dataFile = dir.filePath("EX1.dat").toStdString();
    }
};

// The window as a person sees it, kept beside the build's test output.
void savePng(QWidget &w, const QString &name)
{
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT));
    w.grab().save(QStringLiteral(ZOVEK_TEST_OUT "/contour-") + name + QStringLiteral(".png"));
}

// A widget's place in its parent, in twips.
QRectF inTwips(const QRect &r)
{
    return {r.x() * 15.0, r.y() * 15.0, r.width() * 15.0, r.height() * 15.0};
}

} // namespace

class TestFrmContour : public QObject
{
    Q_OBJECT
private slots:
    void fixtures_data();
    void fixtures();
    void textsKeepApart_data();
    void textsKeepApart();
    void printoutComesFromTheKeptDrawing();
    void secondOpeningWhileWaitingIsIgnored();
    void closingTheWindowEndsTheRun();
    void questionsBlockTheProgramInFrontOfTheView();
};

void TestFrmContour::fixtures_data()
{
    // The script, one step per prompt: "interval:<answer>" (the box must offer " .05"),
    // "print:yes" or "print:no", or "message:<text>" (title after a '|', %1 for the file).
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("printed");
    QTest::addColumn<int>("cases");
    QTest::newRow("missing node, centre on an inner row")
        << "missing_node.CON" << QStringList{"interval: .05", "print:yes"} << 1 << 1;
    QTest::newRow("two cases, no grid in the second")
        << "two_cases.CON" << QStringList{"interval:.1", "print:yes", "message:" + kNoGrid + "|Contour"} << 1 << 1;
    QTest::newRow("noncircular surfaces")
        << "noncircular.CON" << QStringList{"message:Contour cannot be used for noncircular failure surface|ZOVEK"}
        << 0 << 0;
    QTest::newRow("ends right after IDIR")
        << "ends_after_idir.CON"
        << QStringList{"interval: .05",
                       "message:ERROR MESSAGE: text for 62\n%1, line 22: The file ends there, before all of its values "
                       "were read.|ZOVEK"}
        << 0 << 0;
    QTest::newRow("letters in the grid")
        << "malformed.CON"
        << QStringList{"message:ERROR MESSAGE: text for 13\n%1, line 18: \"abc\" is not a number.|ZOVEK"} << 0 << 0;
    QTest::newRow("20 by 20 grid") << "grid20.CON" << QStringList{"interval: .05", "print:yes"} << 1 << 1;
}

void TestFrmContour::fixtures()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, script);
    QFETCH(int, printed);
    QFETCH(int, cases);
    Folder folder(fixture);
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    frmContour view;
    const QString png = QFileInfo(fixture).baseName();
    std::vector<Canvas> shown;
    for (int i = 0; i < script.size(); ++i) {
        const QString step = script[i];
        const QString arg = step.section(':', 1);
        if (step.startsWith("interval:"))
            prompts.expectInput(kInterval, arg);
        else if (step.startsWith("print:"))
            prompts.expectMessage(kPrintQuestion, arg == "yes" ? Prompts::Answer::Yes : Prompts::Answer::No);
        else  // %1 stands for the contour file's full name
            prompts.expectMessage(arg.section('|', 0, 0).replace("%1", folder.dir.filePath("EX1.CON")));
        const bool last = i == script.size() - 1;
        prompts.then([&, step, last] {
            QVERIFY(view.isVisible());
            if (step.startsWith("print:")) {
                shown.push_back(view.canvas());
                QCOMPARE(view.txtCont->toPlainText(),
                         QStringLiteral("Number on curves indicates factor of safety.\nGraph below shows true shape and "
                                        "location of the contour region."));
            }
            if (last || step.startsWith("print:"))
                savePng(view, png);
        });
    }
    QWidget opener;  // the main screen, whose buttons wait for this run
    opener.show();
    const ViewerContext ctx{&prompts, &printer, folder.dataFile, QStringLiteral("EX1.dat"), {}, fakeErrorText, &opener};
    QVERIFY(runViewer(view, ctx));
    QVERIFY2(prompts.failures().isEmpty(), qPrintable(prompts.failures().join('\n')));
    QVERIFY(prompts.allAnswered());
    QCOMPARE(view.windowTitle(), QStringLiteral("EX1.dat"));
    QVERIFY(!view.isVisible());

    for (int i = 0; i < script.size(); ++i) {
        const auto &asked = prompts.asked()[i];
        if (script[i].startsWith("interval:")) {
            QCOMPARE(asked.preset, QStringLiteral(" .05"));
            QCOMPARE(asked.title, Prompts::kTitle);
        } else if (script[i].startsWith("message:")) {
            QCOMPARE(asked.title, script[i].section('|', 1));
        }
    }
    QCOMPARE(int(printer.jobs().size()), printed);
    QCOMPARE(int(shown.size()), cases);
    for (const Canvas &c : shown) {
        QVERIFY(!polylines(c, 9).empty());           // labelled contours, solid light blue
        QVERIFY(hasText(c, "*"));                      // the critical centre
        QVERIFY(!polylines(c, 2).empty());           // the ground line in the sketch
        QVERIFY(hasText(c, "Grid"));
    }
    if (printed) {
        const auto &page = printer.jobs()[0].pages;
        QCOMPARE(int(page.size()), 1);
        QCOMPARE(int(page[0].images.size()), 1);
        QVERIFY(hasText(page[0].images[0], "Number on curves"));
        QVERIFY(!polylines(page[0].images[0], 9).empty());
    }
}

void TestFrmContour::textsKeepApart_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("columnLabels");
    QTest::newRow("three columns, SI units") << "few_columns.CON" << 3;
    QTest::newRow("twenty columns") << "grid20.CON" << 10;
    QTest::newRow("twenty columns of long values, sketch on the right") << "long_values.CON" << 7;
}

// Every text of a finished plot, measured in the face the screen paints it in, stays clear of
// the others and of the note box; texts on one line stay a blank apart, so that numbers do not
// read as one. The column labels that stay are every so many of them.
void TestFrmContour::textsKeepApart()
{
    QFETCH(QString, fixture);
    QFETCH(int, columnLabels);
    Folder folder(fixture);
    ScriptedPrompts prompts;
    frmContour view;
    Canvas drawing;
    QRectF noteBox;
    prompts.expectInput(kInterval, QStringLiteral(".05"));
    prompts.expectMessage(kPrintQuestion, Prompts::Answer::No).then([&] {
        drawing = view.canvas();
        noteBox = inTwips(view.txtCont->geometry());
        savePng(view, QFileInfo(fixture).baseName());
    });
    QVERIFY(runViewer(view, {&prompts, nullptr, folder.dataFile, "EX1", {}, fakeErrorText}));
    QVERIFY2(prompts.failures().isEmpty(), qPrintable(prompts.failures().join('\n')));
    QVERIFY(prompts.allAnswered());

    struct Placed
    {
        QString text;
        QRectF box;
        double blank = 0;
    };
    std::vector<Placed> placed{{QStringLiteral("<note box>"), noteBox, 0}};
    int columns = 0;
    for (const CanvasItem *t : itemsOf(drawing, CanvasItem::Kind::Text)) {
        if (t->text.find_first_not_of(' ') == std::string::npos)
            continue;  // the blanks of the vertical axis title
        const double blank = QFontMetricsF(canvasFont(*t, 1.0 / 15.0)).horizontalAdvance(QLatin1Char(' ')) * 15.0;
        placed.push_back({QString::fromStdString(t->text), paintedTextBox(*t), blank});
        QVERIFY(placed.back().box.width() > 0);
        columns += t->y1 == 450 + 6390;
    }

    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const QRectF &a = placed[i].box, &b = placed[j].box;
            const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
            const double across = std::max(b.left() - a.right(), a.left() - b.right());
            const bool oneLine = shared > std::min(a.height(), b.height()) / 2;
            const double need = oneLine ? std::min(placed[i].blank, placed[j].blank) : 0;
            QVERIFY2(shared <= 0 || across >= need - 1e-6,
                     qPrintable(QStringLiteral("\"%1\" and \"%2\" are %3 twips apart across where %4 are needed")
                                    .arg(placed[i].text, placed[j].text).arg(across).arg(need)));
        }
    QCOMPARE(columns, columnLabels);
    // No text lies on the plot's frame, the black lines drawn twice as wide as the others.
    int frameLines = 0;
    for (const CanvasItem *l : itemsOf(drawing, CanvasItem::Kind::Line)) {
        if (l->width != 2 || l->colour != 0)
            continue;
        ++frameLines;
        const QRectF line = QRectF(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2)).normalized().adjusted(-15, -15, 15, 15);
        for (const Placed &p : placed)
            QVERIFY2(!p.box.intersects(line), qPrintable(QStringLiteral("\"%1\" lies on the frame").arg(p.text)));
    }
    QCOMPARE(frameLines, 4);
    for (const char *word : {"Grid", "size", "and", "contour", "region"})
        QVERIFY2(hasText(drawing, word), word);
}

void TestFrmContour::printoutComesFromTheKeptDrawing()
{
    // The missing node is repaired and the fine grid passes through FSMIN at the critical
    // centre; the screen, after the print question covered it, still shows the whole plot.
    Folder folder("missing_node.CON");
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    frmContour view;
    QImage before;
    prompts.expectInput(kInterval, QStringLiteral(".05"));
    prompts.expectMessage(kPrintQuestion, Prompts::Answer::Yes).then([&] {
        const auto &g = view.viewer().currentCase();
        QCOMPARE(g.FSGRID[1][1], 1.62f);  // the line through 1.30 and 1.46 continued
        before = renderCanvas(view.canvas());
    });
    QVERIFY(runViewer(view, {&prompts, &printer, folder.dataFile, "EX1", {}, fakeErrorText}));
    QCOMPARE(int(printer.jobs().size()), 1);
    const Canvas &printed = printer.jobs()[0].pages[0].images[0];
    // Everything on the screen is on the page, plus the text box's lines.
    QVERIFY(printed.items().size() > 100);
    QCOMPARE(renderCanvas(printed).size(), before.size());
    QDir().mkpath(QStringLiteral(ZOVEK_TEST_OUT));
    renderCanvas(printed, 1.0 / 7.5).save(QStringLiteral(ZOVEK_TEST_OUT "/contour-printout.png"));

    // The note box as it shows: its border around the box's place, and its lines broken where the
    // box breaks them (each fits its width, and the next word would not have).
    const QRectF box = inTwips(view.txtCont->geometry());
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    int borderSides = 0;
    for (const CanvasItem *line : itemsOf(printed, CanvasItem::Kind::Line))
        borderSides += line->colour == 0 && ((line->x1 == l && line->x2 == l) || (line->x1 == r && line->x2 == r) ||
                                             (line->y1 == t && line->y2 == t) || (line->y1 == b && line->y2 == b));
    QCOMPARE(borderSides, 4);
    QStringList lines;
    double lastTop = 0;
    for (const CanvasItem *text : itemsOf(printed, CanvasItem::Kind::Text))
        if (text->colour == 1 && text->x1 > l && text->x1 < r && text->y1 > t && text->y1 < b) {
            QVERIFY(text->y1 > lastTop);
            lastTop = text->y1;
            lines << QString::fromStdString(text->text);
        }
    QCOMPARE(lines.join(' '), view.txtCont->toPlainText().replace('\n', ' '));
    const QFontMetrics fm(view.txtCont->font());
    const int room = view.txtCont->viewport()->width() - 2 * int(view.txtCont->document()->documentMargin());
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(fm.horizontalAdvance(lines[i]) <= room, qPrintable(lines[i]));
        const bool paragraphEnds = lines[i].endsWith('.');
        if (i + 1 < lines.size() && !paragraphEnds)
            QVERIFY2(fm.horizontalAdvance(lines[i] + ' ' + lines[i + 1].section(' ', 0, 0)) > room, qPrintable(lines[i]));
    }
    QVERIFY(lines.size() >= 4);
}

void TestFrmContour::secondOpeningWhileWaitingIsIgnored()
{
    Folder folder("grid20.CON");
    ScriptedPrompts prompts;
    frmContour view;
    const ViewerContext ctx{&prompts, nullptr, folder.dataFile, "EX1", {}, fakeErrorText};
    bool second = true;
    prompts.expectInput(kInterval, std::nullopt).then([&] { second = runViewer(view, ctx); });
    QVERIFY(runViewer(view, ctx));
    QVERIFY(!second);
    QVERIFY(prompts.allAnswered());
    QCOMPARE(int(prompts.asked().size()), 1);  // Cancel ends the view silently
    QVERIFY(itemsOf(view.canvas(), CanvasItem::Kind::Line).empty());
}

// Closed while its interval box waits, the view draws nothing more and asks nothing more.
void TestFrmContour::closingTheWindowEndsTheRun()
{
    Folder folder("two_cases.CON");
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    frmContour view;
    prompts.expectInput(kInterval, QStringLiteral(".1")).then([&] { view.close(); });
    QVERIFY(runViewer(view, {&prompts, &printer, folder.dataFile, "EX1", {}, fakeErrorText}));
    QVERIFY2(prompts.failures().isEmpty(), qPrintable(prompts.failures().join('\n')));
    QCOMPARE(int(prompts.asked().size()), 1);
    QVERIFY(view.closedDuringRun());
    QVERIFY(!view.isVisible());
    QVERIFY(itemsOf(view.canvas(), CanvasItem::Kind::Line).empty());
    QVERIFY(printer.jobs().empty());
}

// The real boxes, as the user meets them: the interval box and the print question are modal for
// the whole program and belong to the view, so the window manager keeps them over it when the
// view is clicked, and the main screen's buttons and keys wait. The interval is typed with the
// decimal comma of a German user.
void TestFrmContour::questionsBlockTheProgramInFrontOfTheView()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    Folder folder("missing_node.CON");
    QtPrompts prompts;
    frmContour view;
    QWidget opener;  // the main screen
    auto *button = new QPushButton(QStringLiteral("&MANUAL"), &opener);
    int pressed = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++pressed; });
    opener.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opener));

    struct Seen
    {
        bool modal = false, overTheView = false, stillInFront = false;
    };
    Seen interval, print;
    float intervalUsed = 0;
    bool contoursDrawn = false;
    auto check = [&](QDialog *box, Seen &seen) {
        seen.modal = box->windowModality() == Qt::ApplicationModal && QApplication::activeModalWidget() == box;
        seen.overTheView = box->windowHandle() && box->windowHandle()->transientParent() == view.windowHandle();
        // The user clicks the view, then the main screen's button.
        view.windowHandle()->requestActivate();
        QTest::mouseClick(opener.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QCoreApplication::processEvents();
        seen.stillInFront = box->isVisible() && QGuiApplication::modalWindow() == box->windowHandle();
    };
    whenShown<QInputDialog>([&](QInputDialog *box) {
        check(box, interval);
        box->setTextValue(QStringLiteral("0,1"));
        box->accept();
        whenShown<QMessageBox>([&](QMessageBox *question) {
            check(question, print);
            intervalUsed = view.viewer().levels().CI;
            contoursDrawn = !polylines(view.canvas(), 9).empty();
            question->button(QMessageBox::No)->click();
        });
    });
    QVERIFY(runViewer(view, {&prompts, nullptr, folder.dataFile, "EX1", {}, fakeErrorText, &opener}));
    for (const Seen &seen : {interval, print}) {
        QVERIFY(seen.modal);
        QVERIFY(seen.overTheView);
        QVERIFY(seen.stillInFront);
    }
    QCOMPARE(pressed, 0);
    QCOMPARE(intervalUsed, 0.1f);
    QVERIFY(contoursDrawn);
    // With no box up the same click reaches the button.
    QTest::mouseClick(opener.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    QCOMPARE(pressed, 1);
}

QTEST_MAIN(TestFrmContour)
#include "test_frmcontour.moc"

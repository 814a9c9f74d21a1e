#include "help/HelpWindows.h"
#include "HelpFixture.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace zovek;

// Every help, manual and example figure in each unit system it shows: no overlay caption is cut
// by its label or by the window's edge, no two captions crowd each other, and no drawn line runs
// through a caption. Captions are measured as they are drawn, with their own fonts. Each window
// is also saved as a PNG for a person to look at.
namespace {

// Captions that are meant to stand against each other, by folder and labels, with the reason.
struct Exception
{
    const char *folder, *label, *other, *why;
};

const Exception kExceptions[] = {
    {"frmEx8", "Label6", "Label8", "the degree sign stands raised against its number"},
    {"frmEX17", "Label8", "Label9", "the degree sign stands raised against its number"},
    {"frmHelp31", "Label13", "Label14", "a subscript set against its F in the equation"},
    {"frmHelp31", "Label19", "Label20", "an exponent set against its bracket in the equation"},
    {"frmHelp31", "Label23", "Label24", "a subscript set against its F in the equation"},
    {"frmHelp31", "Label25", "Label26", "a subscript set against its F in the equation"},
    {"frmHelp31", "Label33", "Label34", "a subscript set against its F in the equation"},
    {"frmHelp31", "Label35", "Label36", "a subscript set against its F in the equation"},
    {"frmHelp31", "Label42", "Label43", "a subscript set against its F in the equation"},
    {"frmHelp31", "Label48", "Label49", "a subscript set against its F in the equation"},
    {"frmHelp31", "Label50", "Label51", "a subscript set against its F in the equation"},
};

bool excepted(const QString &folder, const QString &a, const QString &b)
{
    for (const Exception &e : kExceptions)
        if (folder == QLatin1String(e.folder) &&
            ((a == QLatin1String(e.label) && b == QLatin1String(e.other)) ||
             (b == QLatin1String(e.label) && a == QLatin1String(e.other))))
            return true;
    return false;
}

// The rectangles a label's letters take in client coordinates, drawn as the label draws its text
// but unclipped: one for each line of text and, within a line, one for each run of words that
// wider blanks set apart, as in a row of axis values.
std::vector<QRect> textRects(const QLabel *label)
{
    const int flags = int(label->alignment()) | Qt::TextWordWrap;
    const QRect laid = label->fontMetrics().boundingRect(label->geometry(), flags, label->text());
    const QRect area = (laid | label->geometry()).adjusted(-4, -4, 4, 4);
    QImage ink(area.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    {
        QPainter p(&ink);
        p.translate(-area.topLeft());
        p.setFont(label->font());
        p.setPen(Qt::black);
        p.drawText(label->geometry(), flags | Qt::TextDontClip, label->text());
    }
    auto inked = [&](int x, int y) { return qAlpha(reinterpret_cast<const QRgb *>(ink.constScanLine(y))[x]) > 40; };

    // Rows of ink, a gap of up to two blank rows (the dot of an i) kept within one line.
    std::vector<std::pair<int, int>> bands;
    int blank = 0;
    for (int y = 0; y < ink.height(); ++y) {
        bool any = false;
        for (int x = 0; x < ink.width() && !any; ++x)
            any = inked(x, y);
        if (!any) {
            ++blank;
            continue;
        }
        if (!bands.empty() && blank <= 2)
            bands.back().second = y;
        else
            bands.push_back({y, y});
        blank = 0;
    }
    const int gap = 2 * label->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 1;
    std::vector<QRect> rects;
    for (const auto &[top, bottom] : bands) {
        QRect run;
        int empty = 0;
        for (int x = 0; x < ink.width(); ++x) {
            bool any = false;
            for (int y = top; y <= bottom && !any; ++y)
                any = inked(x, y);
            if (!any) {
                ++empty;
                continue;
            }
            if (run.isValid() && empty >= gap) {
                rects.push_back(run.translated(area.topLeft()));
                run = QRect();
            }
            run |= QRect(x, top, 1, bottom - top + 1);
            empty = 0;
        }
        if (run.isValid())
            rects.push_back(run.translated(area.topLeft()));
    }
    return rects;
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// How many pixels inside a caption's text rectangles are drawing that stands out from the ground
// the caption is set on (the commonest colour around each rectangle): a line, a hatch or an edge.
int strokesUnder(const std::vector<QRect> &rects, const QImage &window)
{
    int hits = 0;
    for (const QRect &r : rects) {
        const QRect around = r.adjusted(-2, -2, 2, 2) & window.rect();
        std::map<QRgb, int> counts;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                ++counts[window.pixel(x, y)];
        if (counts.empty())
            continue;
        const QRgb ground =
            std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
        const QRect inside = r & window.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (distance(window.pixel(x, y), ground) > 150)
                    ++hits;
    }
    return hits;
}

// Two captions closer than two pixels read as one.
bool crowd(const std::vector<QRect> &a, const std::vector<QRect> &b)
{
    for (const QRect &p : a)
        for (const QRect &q : b)
            if (p.adjusted(-1, -1, 1, 1).intersects(q.adjusted(-1, -1, 1, 1)))
                return true;
    return false;
}

QRect boundsOf(const std::vector<QRect> &rects)
{
    QRect r;
    for (const QRect &q : rects)
        r |= q;
    return r;
}

// What is wrong with the captions of an open window, one line each.
QStringList captionFaults(HelpWindow &w, const QString &folder)
{
    QWidget *client = w.client();
    const QString id = folder.section(QLatin1Char('/'), -1);
    const auto &labels = w.figureLabels;
    QStringList faults;
    std::vector<std::vector<QRect>> texts;
    for (QLabel *l : labels) {
        texts.push_back(textRects(l));
        const QRect letters = boundsOf(texts.back());
        const QRect room = l->geometry() & client->rect();
        if (!room.contains(letters))
            faults << QStringLiteral("%1 \"%2\" is cut: its letters take %3,%4 %5x%6 px, its label shows %7,%8 %9x%10")
                          .arg(l->objectName(), l->text())
                          .arg(letters.x()).arg(letters.y()).arg(letters.width()).arg(letters.height())
                          .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height());
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (crowd(texts[i], texts[j]) && !excepted(id, labels[i]->objectName(), labels[j]->objectName()))
                faults << QStringLiteral("%1 \"%2\" runs into %3 \"%4\"")
                              .arg(labels[i]->objectName(), labels[i]->text(), labels[j]->objectName(), labels[j]->text());

    // The window as drawn without its captions: the figures, the title and the text box.
    for (QLabel *l : labels)
        l->hide();
    QImage drawn(client->size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    client->render(&drawn);
    for (QLabel *l : labels)
        l->show();
    for (size_t i = 0; i < texts.size(); ++i)
        if (const int hits = strokesUnder(texts[i], drawn))
            faults << QStringLiteral("%1 \"%2\" has a line through it (%3 px)")
                          .arg(labels[i]->objectName(), labels[i]->text()).arg(hits);
    return faults;
}

// Every help and example content folder with its record; the folders that cannot be read are
// named in error.
struct ContentFolder
{
    QString id, folder;
    HelpRecord record;
};

std::vector<ContentFolder> contentFolders(QString &error)
{
    std::vector<ContentFolder> folders;
    for (const char *root : {":/help", ":/examples"})
        for (const QString &id : QDir(QLatin1String(root)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString folder = QLatin1String(root) + QLatin1Char('/') + id;
            QString why;
            if (std::optional<HelpRecord> r = loadHelpFolder(folder, why))
                folders.push_back({id, folder, std::move(*r)});
            else
                error += why + QLatin1Char('\n');
        }
    return folders;
}

std::unique_ptr<HelpWindow> openFolder(const QString &folder, bool si, HelpFixture &fx)
{
    QString error;
    std::optional<HelpRecord> record = loadHelpFolder(folder, error);
    if (!record)
        qFatal("%s", qPrintable(error));
    HelpOpening opening;
    opening.siUnits = si;
    auto w = std::make_unique<HelpWindow>(std::move(*record), folder, fx.services(), opening);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->Form_Load();
    return w;
}

// The short vertical strokes of an SVG file, the tick marks of its axes: x and lower end, in the
// file's own units.
std::vector<QPointF> verticalTicks(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString svg = QString::fromUtf8(f.readAll());
    static const QRegularExpression segment(QStringLiteral(
        R"re(points="([-\d.]+),([-\d.]+) ([-\d.]+),([-\d.]+)"|x1="([-\d.]+)" y1="([-\d.]+)" x2="([-\d.]+)" y2="([-\d.]+)")re"));
    std::vector<QPointF> ticks;
    for (auto it = segment.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int at = m.capturedStart(1) >= 0 ? 1 : 5;
        const double x1 = m.captured(at).toDouble(), y1 = m.captured(at + 1).toDouble();
        const double x2 = m.captured(at + 2).toDouble(), y2 = m.captured(at + 3).toDouble();
        if (std::abs(x1 - x2) < 1 && std::abs(y1 - y2) > 0 && std::abs(y1 - y2) <= 150)
            ticks.push_back({x1, std::max(y1, y2)});
    }
    return ticks;
}

// A caption that is a row of axis values: numbers set apart by two or more blanks.
bool isTickRow(const std::string &text)
{
    static const QRegularExpression row(QStringLiteral(R"(^\s*-?\d+(\.\d+)?( {2,}-?\d+(\.\d+)?){2,}\s*$)"));
    return row.match(QString::fromStdString(text)).hasMatch();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestFigureCaptions : public QObject
{
    Q_OBJECT
private slots:
    void captionsStandClear_data();
    void captionsStandClear();
    void faultsAreFound();
    void tickValuesStandUnderTheirTicks_data();
    void tickValuesStandUnderTheirTicks();
};

void TestFigureCaptions::captionsStandClear_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("si");
    QString error;
    for (const ContentFolder &f : contentFolders(error)) {
        const auto &captions = f.record.captions;
        if (captions.empty())
            continue;
        QTest::addRow("%s English", qPrintable(f.id)) << f.folder << false;
        if (std::any_of(captions.begin(), captions.end(), [](const auto &c) { return !c.siText.empty(); }))
            QTest::addRow("%s SI", qPrintable(f.id)) << f.folder << true;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestFigureCaptions::captionsStandClear()
{
    QFETCH(QString, folder);
    QFETCH(bool, si);
    HelpFixture fx;
    const std::unique_ptr<HelpWindow> w = openFolder(folder, si, fx);
    const QStringList faults = captionFaults(*w, folder);

    const QString dir = QStringLiteral(ZOVEK_TEST_OUT "/figures");
    QDir().mkpath(dir);
    const QString id = folder.section(QLatin1Char('/'), -1);
    w->grab().save(dir + QLatin1Char('/') + id + (si ? QStringLiteral("-SI.png") : QStringLiteral(".png")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

// A small figure with one fault of each kind, and one caption that stands clear: the check names
// exactly the three faulty captions.
void TestFigureCaptions::faultsAreFound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    QVERIFY(writeFile(folder + QStringLiteral("/window.txt"),
                      "caption=Fixture\r\ntitle=Fixture\r\nwidth=6000\r\nheight=5000\r\n"
                      "figure=fig.svg,120,480,4500,2400\r\ntextRect=120,3000,4500,1200\r\n"));
    QVERIFY(writeFile(folder + QStringLiteral("/text.txt"), "Text.\r\n"));
    QVERIFY(writeFile(folder + QStringLiteral("/fig.svg"),
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"4500\" "
                      "height=\"2400\" viewBox=\"0 0 4500 2400\">\n"
                      "  <rect x=\"0\" y=\"0\" width=\"4500\" height=\"2400\" fill=\"#FFFFFF\" stroke=\"none\"/>\n"
                      "  <polyline points=\"0,300 4500,300\" stroke=\"#000000\" stroke-width=\"20\" fill=\"none\"/>\n"
                      "</svg>\n"));
    // The line lies at client y 780: Crossed straddles it, Left and Right overlap, Cut is too
    // narrow for its word, Clear stands alone.
    QVERIFY(writeFile(folder + QStringLiteral("/captions.tsv"),
                      "name\ttext\tsiText\tcolor\tfont\tsize\tbold\tleft\ttop\twidth\theight\talign\r\n"
                      "Crossed\tCrossed\t\t#000000\tMS Sans Serif\t8\t1\t600\t680\t1500\t240\tleft\r\n"
                      "Left\tLeft\t\t#000000\tMS Sans Serif\t8\t1\t600\t1500\t900\t240\tleft\r\n"
                      "Right\tRight\t\t#000000\tMS Sans Serif\t8\t1\t900\t1500\t900\t240\tleft\r\n"
                      "Cut\tUnbreakable\t\t#000000\tMS Sans Serif\t8\t1\t600\t2100\t300\t240\tcenter\r\n"
                      "Clear\tClear\t\t#000000\tMS Sans Serif\t8\t1\t3000\t1500\t900\t240\tleft\r\n"));
    HelpFixture fx;
    const std::unique_ptr<HelpWindow> w = openFolder(folder, false, fx);
    const QStringList faults = captionFaults(*w, folder);
    QStringList named;
    for (const QString &f : faults)
        named << f.section(QLatin1Char(' '), 0, 0) + QLatin1Char(':') +
                     (f.contains(QStringLiteral("is cut"))      ? QStringLiteral("cut")
                      : f.contains(QStringLiteral("runs into")) ? QStringLiteral("crowds")
                                                                : QStringLiteral("crossed"));
    named.sort();
    QCOMPARE(named, QStringList({QStringLiteral("Crossed:crossed"), QStringLiteral("Cut:cut"),
                                 QStringLiteral("Left:crowds")}));
}

void TestFigureCaptions::tickValuesStandUnderTheirTicks_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    int rows = 0;
    QString error;
    for (const ContentFolder &f : contentFolders(error))
        for (const OverlayCaption &c : f.record.captions)
            if (isTickRow(c.text)) {
                QTest::addRow("%s %s", qPrintable(f.id), c.name.c_str()) << f.folder << QString::fromStdString(c.name);
                ++rows;
            }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The section and plan plots of the three-dimensional samples and the strength chart.
    QVERIFY(rows >= 6);
}

// A row of axis values set as one caption puts each value under its tick: the values' centres,
// measured with the caption's own font, fall within a few pixels of the tick marks drawn just
// above the caption, one tick for each value.
void TestFigureCaptions::tickValuesStandUnderTheirTicks()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    HelpFixture fx;
    const std::unique_ptr<HelpWindow> w = openFolder(folder, false, fx);
    const QLabel *label = nullptr;
    for (const QLabel *l : w->figureLabels)
        if (l->objectName() == name)
            label = l;
    QVERIFY(label);
    const QRect letters = boundsOf(textRects(label));

    // The ticks whose lower ends stand just above the caption, across its width, in client pixels.
    std::vector<double> ticks;
    const HelpRecord &r = w->record();
    for (size_t i = 0; i < r.figures.size(); ++i) {
        const FigureSpec &f = r.figures[i];
        const QSize natural = w->images[i]->naturalTwips();
        for (const QPointF &t : verticalTicks(folder + QLatin1Char('/') + QString::fromStdString(f.file))) {
            const double x = (f.rect.left + t.x() * f.rect.width / natural.width()) / kTwipsPerPixel;
            const double bottom = (f.rect.top + t.y() * f.rect.height / natural.height()) / kTwipsPerPixel;
            if (bottom <= letters.top() && bottom >= letters.top() - 25 && x >= letters.left() - 20 &&
                x <= letters.right() + 20)
                ticks.push_back(x);
        }
    }
    std::sort(ticks.begin(), ticks.end());

    const QString text = label->text();
    const QFontMetricsF fm(label->font());
    double start = label->x();
    if (label->alignment() & Qt::AlignHCenter)
        start += (label->width() - fm.horizontalAdvance(text)) / 2;
    else if (label->alignment() & Qt::AlignRight)
        start += label->width() - fm.horizontalAdvance(text);
    std::vector<double> centres;
    static const QRegularExpression number(QStringLiteral(R"(-?\d+(\.\d+)?)"));
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        centres.push_back(start + (fm.horizontalAdvance(text.left(m.capturedStart())) +
                                   fm.horizontalAdvance(text.left(m.capturedEnd()))) / 2);
    }
    QCOMPARE(ticks.size(), centres.size());
    for (size_t i = 0; i < ticks.size(); ++i)
        QVERIFY2(std::abs(centres[i] - ticks[i]) <= 4,
                 qPrintable(QStringLiteral("value %1 stands at %2 px, its tick at %3 px")
                                .arg(i + 1).arg(centres[i], 0, 'f', 1).arg(ticks[i], 0, 'f', 1)));
}

QTEST_MAIN(TestFigureCaptions)
#include "tst_figurecaptions.moc"

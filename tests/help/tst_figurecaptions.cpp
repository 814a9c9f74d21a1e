#include "help/HelpWindows.h"
#include "HelpFixture.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include <map>

using namespace zovek;

// Every help, manual and example figure in each unit system it shows: no overlay caption is cut
// by its label or by the window's edge; no two captions crowd each other or read on into each
// other; no caption's wrapping parts a value from its name or its unit; no caption stands among
// the values of an axis; no drawing runs through a caption (lines, dashes, arrows and faint hatch
// strokes alike) and none of another colour touches it; a soil's number or name touches no line
// of its own colour either, and its number does not rest on a line; a dimension's value keeps
// clear of its own dimension line; no point number stands across a line from its point; and no
// SI caption grows under the tail of an arrow that its design caption kept clear of. Captions are
// measured as they are drawn, with their own fonts. Each window is also saved as a PNG for a
// person to look at.
namespace {

// Captions that are meant to stand against each other, by folder and pairs of labels, with the
// reason.
struct Exception
{
    const char *folder;
    std::vector<std::pair<const char *, const char *>> pairs;
    const char *why;
};

const Exception kExceptions[] = {
    {"frmEx8", {{"Label6", "Label8"}, {"Label6", "Label9"}, {"Label17", "Label18"}},
     "the degree sign stands raised against its number or name"},
    {"frmEX17", {{"Label8", "Label9"}}, "the degree sign stands raised against its number"},
    {"frmHelp11", {{"Label7", "Label9"}, {"Label17", "Label19"}},
     "the equation's sign stands against its fraction bar"},
    {"frmHelp30", {{"Label15", "Label16"}, {"Label16", "Label17"}, {"Label18", "Label19"}, {"Label19", "Label20"}},
     "one phrase, its line numbers in their lines' colours"},
    {"frmHelp31",
     {{"Label13", "Label14"}, {"Label23", "Label24"}, {"Label25", "Label26"}, {"Label33", "Label34"},
      {"Label35", "Label36"}, {"Label42", "Label43"}, {"Label48", "Label49"}, {"Label50", "Label51"}},
     "a subscript set against its F in the equation"},
    {"frmHelp31", {{"Label19", "Label20"}}, "an exponent set against its bracket in the equation"},
    {"frmHelp31",
     {{"Label11", "Label12"}, {"Label12", "Label13"}, {"Label12", "Label17"}, {"Label14", "Label15"},
      {"Label15", "Label16"}, {"Label16", "Label19"}, {"Label17", "Label19"}, {"Label21", "Label22"},
      {"Label22", "Label23"}, {"Label22", "Label27"}, {"Label26", "Label29"}, {"Label27", "Label29"},
      {"Label32", "Label33"}, {"Label32", "Label37"}, {"Label36", "Label39"}, {"Label37", "Label39"},
      {"Label43", "Label44"}, {"Label44", "Label45"}},
     "the terms, brackets and fraction bars of the equation, set side by side as one formula"},
};

bool excepted(const QString &folder, const QString &a, const QString &b)
{
    for (const Exception &e : kExceptions)
        if (folder == QLatin1String(e.folder))
            for (const auto &[label, other] : e.pairs)
                if ((a == QLatin1String(label) && b == QLatin1String(other)) ||
                    (b == QLatin1String(label) && a == QLatin1String(other)))
                    return true;
    return false;
}

// Captions that are meant to touch drawing of another colour, by folder and labels, with the reason.
struct OnDrawing
{
    const char *folder;
    std::vector<const char *> labels;
    const char *why;
};

const OnDrawing kOnDrawing[] = {
    {"frmEx8", {"Label26", "Label31", "Label36", "Label42", "Label50"},
     "the layer lines' feet stand in wedges between two lines narrower than a digit"},
};

bool mayTouch(const QString &folder, const QString &label)
{
    for (const OnDrawing &e : kOnDrawing)
        if (folder == QLatin1String(e.folder))
            for (const char *l : e.labels)
                if (label == QLatin1String(l))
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

// How far a colour lies from every mix of two others: the soft edge of a stroke mixes the stroke's
// colour with the ground's, the edge of a filled area the two grounds.
int offBlend(QRgb p, QRgb a, QRgb b)
{
    const double d[3] = {double(qRed(b) - qRed(a)), double(qGreen(b) - qGreen(a)), double(qBlue(b) - qBlue(a))};
    const double v[3] = {double(qRed(p) - qRed(a)), double(qGreen(p) - qGreen(a)), double(qBlue(p) - qBlue(a))};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double t = length2 > 0 ? std::clamp((v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length2, 0.0, 1.0) : 0.0;
    return int(std::abs(v[0] - t * d[0]) + std::abs(v[1] - t * d[1]) + std::abs(v[2] - t * d[2]));
}

// A pixel this far from the ground is drawing: low enough to see a thin grey hatch stroke or the
// soft edge of a dash, above the step between white and the palest fills.
constexpr int kInk = 60;
// Drawing of another colour does not touch a caption's letters: it keeps this many pixels clear.
// The caption's own line may come closer, as a point number stands by its line.
constexpr int kClear = 1;
// A dimension's value keeps three pixels clear of every stroke, its own dimension line's too, so
// that no tick reads as part of it.
constexpr int kMeasureClear = 3;

// One caption as it is drawn: its letters' rectangles, its colour and its font.
struct Ink
{
    const QLabel *label;
    std::vector<QRect> rects;
    QRgb colour;
};

Ink inkOf(const QLabel *label)
{
    return {label, textRects(label), label->palette().color(QPalette::WindowText).rgb()};
}

// A caption that is a bare number: a line's, a point's or a circle's.
bool bareNumber(const QLabel *label)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*\d+\s*$)"));
    return number.match(label->text()).hasMatch();
}

// The colours a caption is set on: each that covers a fifth or more of the ground around its
// letters, so that a caption on the edge of a filled area has both.
std::vector<QRgb> groundsAround(const QRect &r, const QImage &window)
{
    const QRect around = r.adjusted(-kClear - 2, -kClear - 2, kClear + 2, kClear + 2) & window.rect();
    std::map<QRgb, int> counts;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            ++counts[window.pixel(x, y)];
    std::vector<QRgb> grounds;
    for (const auto &[colour, n] : counts)
        if (5 * n >= around.width() * around.height())
            grounds.push_back(colour);
    if (grounds.empty() && !counts.empty())
        grounds.push_back(std::max_element(counts.begin(), counts.end(),
                                           [](auto &a, auto &b) { return a.second < b.second; })->first);
    return grounds;
}

// What is drawn under a caption's letters (any colour) and close around them (other colours, and
// apart from those its own): a line, a hatch stroke, a dash, an arrow; pixels counted.
struct Strokes
{
    int under = 0, near = 0, own = 0;
};

Strokes strokesAround(const Ink &caption, const QImage &window, int clear = kClear)
{
    Strokes s;
    QRect all;
    for (const QRect &r : caption.rects)
        all |= r;
    const std::vector<QRgb> grounds = groundsAround(all, window);
    const QRect area = all.adjusted(-clear, -clear, clear, clear) & window.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            int margin = clear + 1;
            for (const QRect &r : caption.rects) {
                const int dx = std::max({0, r.left() - x, x - r.right()});
                const int dy = std::max({0, r.top() - y, y - r.bottom()});
                margin = std::min(margin, std::max(dx, dy));
            }
            if (margin > clear)
                continue;
            const QRgb p = window.pixel(x, y);
            auto mixOf = [&](QRgb a) {
                return std::any_of(grounds.begin(), grounds.end(), [&](QRgb g) { return offBlend(p, g, a) <= kInk; });
            };
            if (std::any_of(grounds.begin(), grounds.end(), [&](QRgb g) { return mixOf(g); }))
                continue;
            if (margin == 0)
                ++s.under;
            else if (!mixOf(caption.colour))
                ++s.near;
            else
                ++s.own;
        }
    return s;
}

// Two captions closer than two pixels read as one; so do two that stand on one line closer than
// two blanks, where the one joins the other's words. Some are set so on purpose: the pieces of
// one text in one colour and font, and numbers in one font, as a row of circle numbers or the
// numbers of lines that meet at one point, told apart by their colours.
QString crowding(const Ink &a, const Ink &b)
{
    const bool row = a.label->font() == b.label->font() &&
                     (a.colour == b.colour || (bareNumber(a.label) && bareNumber(b.label)));
    const int blanks = 2 * std::min(a.label->fontMetrics().horizontalAdvance(QLatin1Char(' ')),
                                    b.label->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    for (const QRect &p : a.rects)
        for (const QRect &q : b.rects) {
            if (p.adjusted(-1, -1, 1, 1).intersects(q.adjusted(-1, -1, 1, 1)))
                return QStringLiteral("runs into");
            const bool oneLine = p.top() <= q.bottom() && q.top() <= p.bottom();
            const int gap = std::max(q.left() - p.right(), p.left() - q.right()) - 1;
            if (!row && oneLine && gap < blanks)
                return QStringLiteral("reads on, %1 px apart on one line where two blanks take %2 px, into")
                    .arg(gap).arg(blanks);
        }
    return {};
}

QRect boundsOf(const std::vector<QRect> &rects)
{
    QRect r;
    for (const QRect &q : rects)
        r |= q;
    return r;
}

// A caption rests on a line when drawing of any colour runs under its foot, in one of the two
// rows below its letters, across half their width or more.
bool restsOnALine(const Ink &caption, const QImage &window)
{
    const QRect letters = boundsOf(caption.rects);
    const std::vector<QRgb> grounds = groundsAround(letters, window);
    for (int y = letters.bottom() + 1; y <= letters.bottom() + 2 && y < window.height(); ++y) {
        int drawn = 0;
        for (int x = std::max(0, letters.left()); x <= letters.right() && x < window.width(); ++x) {
            const QRgb p = window.pixel(x, y);
            drawn += std::none_of(grounds.begin(), grounds.end(), [&](QRgb g) {
                return std::any_of(grounds.begin(), grounds.end(), [&](QRgb h) { return offBlend(p, g, h) <= kInk; });
            });
        }
        if (2 * drawn >= letters.width())
            return true;
    }
    return false;
}

// The point marks of the window's figures, filled dots in client pixels with their colour.
struct Mark
{
    QPointF at;
    double radius;
    QRgb colour;
};

std::vector<Mark> pointMarks(const HelpWindow &w, const QString &folder)
{
    std::vector<Mark> marks;
    static const QRegularExpression circle(QStringLiteral(R"(<circle\b[^>]*>)"));
    auto attribute = [](const QString &element, const char *name) {
        const QRegularExpression a(QStringLiteral(R"re(\b%1="([^"]*)")re").arg(QLatin1String(name)));
        return a.match(element).captured(1);
    };
    const HelpRecord &r = w.record();
    for (size_t i = 0; i < r.figures.size() && i < w.images.size(); ++i) {
        QFile f(folder + QLatin1Char('/') + QString::fromStdString(r.figures[i].file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString svg = QString::fromUtf8(f.readAll());
        const QRect place = w.images[i]->geometry();
        const QSize natural = w.images[i]->naturalTwips();
        const double sx = double(place.width()) / natural.width(), sy = double(place.height()) / natural.height();
        for (auto it = circle.globalMatch(svg); it.hasNext();) {
            const QString e = it.next().captured();
            const QColor fill(attribute(e, "fill"));
            if (!fill.isValid() || fill == Qt::white)
                continue;
            marks.push_back({QPointF(place.left() + attribute(e, "cx").toDouble() * sx,
                                     place.top() + attribute(e, "cy").toDouble() * sy),
                             attribute(e, "r").toDouble() * sx, fill.rgb()});
        }
    }
    return marks;
}

// A point number stands by its point: the nearest mark of its colour, when there is one close by,
// is reached from the number's letters without crossing drawing of another colour. A number set
// across a dimension line from its point reads as the dimension's value.
bool acrossFromItsPoint(const Ink &number, const std::vector<Mark> &marks, const QImage &window)
{
    const QRect box = boundsOf(number.rects);
    auto nearestIn = [&](const QPointF &p) {
        return QPointF(std::clamp(p.x(), double(box.left()), double(box.right())),
                       std::clamp(p.y(), double(box.top()), double(box.bottom())));
    };
    const Mark *mark = nullptr;
    double best = 0;
    for (const Mark &m : marks)
        if (m.colour == number.colour) {
            const double d = QLineF(nearestIn(m.at), m.at).length();
            if (!mark || d < best)
                mark = &m, best = d;
        }
    // Farther off the number is no point's: a line's number, say.
    if (!mark || best > 25)
        return false;
    std::vector<QRgb> grounds = groundsAround(box, window);
    const QRect atMark = QRect(mark->at.toPoint(), QSize(1, 1));
    for (QRgb g : groundsAround(atMark, window))
        grounds.push_back(g);
    const QLineF path(nearestIn(mark->at), mark->at);
    int foreign = 0;
    for (double t = 0; t <= 1; t += 0.5 / std::max(1.0, path.length())) {
        const QPointF p = path.pointAt(t);
        // Lines that meet at the point itself do not part the number from it.
        if (QLineF(p, mark->at).length() <= mark->radius + 6 || box.adjusted(-1, -1, 1, 1).contains(p.toPoint()) ||
            !window.rect().contains(p.toPoint()))
            continue;
        const QRgb c = window.pixel(p.toPoint());
        const bool ground = std::any_of(grounds.begin(), grounds.end(), [&](QRgb g) {
            return std::any_of(grounds.begin(), grounds.end(), [&](QRgb h) { return offBlend(c, g, h) <= kInk; }) ||
                   offBlend(c, g, number.colour) <= kInk;
        });
        if (!ground)
            ++foreign;
    }
    return foreign > 0;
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

// A label's text laid out in lines as the label wraps it at its width.
struct Wrapped
{
    QString text;
    std::unique_ptr<QTextLayout> layout;
};

Wrapped wrapped(const QLabel *label)
{
    Wrapped w{label->text(), nullptr};
    w.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    w.layout = std::make_unique<QTextLayout>(w.text, label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    w.layout->setTextOption(option);
    w.layout->beginLayout();
    for (QTextLine line = w.layout->createLine(); line.isValid(); line = w.layout->createLine())
        line.setLineWidth(label->width());
    w.layout->endLayout();
    return w;
}

QStringList wrappedLines(const QLabel *label)
{
    const Wrapped w = wrapped(label);
    QStringList lines;
    for (int i = 0; i < w.layout->lineCount(); ++i) {
        const QTextLine line = w.layout->lineAt(i);
        lines << w.text.mid(line.textStart(), line.textLength()).trimmed();
    }
    return lines;
}

// The units the captions give their values in, as a group, ending where the unit does.
const QString kUnits = QStringLiteral(R"((?:psf|pcf|psi|ft|m|kPa|kN/m\^3|kN/m|lb/ft|deg)(?![\w/^]))");

// A value that a caption's wrapping parts from its name or its unit, the line breaking after the
// name's "=", between the number and its unit or within the unit; empty where every value stays
// whole on one line.
QString valueBrokenOff(const QLabel *label)
{
    static const QRegularExpression value(QStringLiteral(R"re((\b[A-Za-z][A-Za-z0-9]*\s*=\s*)?-?\d+(?:\.\d+)?(?:\s*()re") +
                                          kUnits + QStringLiteral("))?"));
    const Wrapped w = wrapped(label);
    for (auto it = value.globalMatch(w.text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool named = m.capturedLength(1) > 0, withUnit = m.capturedLength(2) > 0;
        if ((named || withUnit) && w.layout->lineForTextPosition(int(m.capturedStart())).lineNumber() !=
                                       w.layout->lineForTextPosition(int(m.capturedEnd()) - 1).lineNumber())
            return m.captured();
    }
    return {};
}

// A caption that is a measure alone, a number with its unit, as a dimension's value.
bool measure(const QLabel *label)
{
    static const QRegularExpression value(QStringLiteral(R"(^\s*-?\d+(\.\d+)?\s*)") + kUnits +
                                          QStringLiteral(R"(\s*$)"));
    return value.match(label->text()).hasMatch();
}

// The free ends of the strokes of an SVG file with their colours, in the file's own units.
struct LineEnd
{
    QPointF at;
    QColor colour;
};

std::vector<LineEnd> lineEnds(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString svg = QString::fromUtf8(f.readAll());
    static const QRegularExpression element(QStringLiteral(R"(<(polyline|line)\b[^>]*>)"));
    static const QRegularExpression points(QStringLiteral(R"re(\bpoints="([^"]*)")re"));
    static const QRegularExpression stroke(QStringLiteral(R"re(\bstroke="([^"]*)")re"));
    static const QRegularExpression coordinate(QStringLiteral(R"re(\b(x1|y1|x2|y2)="([-\d.]+)")re"));
    std::vector<LineEnd> ends;
    for (auto it = element.globalMatch(svg); it.hasNext();) {
        const QString e = it.next().captured();
        const QColor colour(stroke.match(e).captured(1));
        std::vector<QPointF> line;
        if (const auto m = points.match(e); m.hasMatch()) {
            for (const QString &pair : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                line.push_back({pair.section(QLatin1Char(','), 0, 0).toDouble(), pair.section(QLatin1Char(','), 1, 1).toDouble()});
        } else {
            std::map<QString, double> c;
            for (auto ct = coordinate.globalMatch(e); ct.hasNext();) {
                const auto m2 = ct.next();
                c[m2.captured(1)] = m2.captured(2).toDouble();
            }
            line = {{c["x1"], c["y1"]}, {c["x2"], c["y2"]}};
        }
        if (line.size() >= 2 && colour.isValid()) {
            ends.push_back({line.front(), colour});
            ends.push_back({line.back(), colour});
        }
    }
    return ends;
}

// The strokes of another colour that end just over or under the middle of a caption's words, where
// they read as an arrow drawn from that caption: indexes into ends.
std::vector<size_t> endsOnWords(const Ink &caption, const std::vector<LineEnd> &ends)
{
    std::vector<size_t> on;
    for (size_t i = 0; i < ends.size(); ++i) {
        const LineEnd &end = ends[i];
        if (end.colour.rgb() == caption.colour)
            continue;
        for (const QRect &r : caption.rects) {
            const bool over = end.at.x() >= r.left() + 2 && end.at.x() <= r.right() - 2;
            const double gap = std::max(r.top() - end.at.y(), end.at.y() - r.bottom());
            if (over && gap > 0 && gap <= 6) {
                on.push_back(i);
                break;
            }
        }
    }
    return on;
}

// The free ends of a window's strokes in client pixels.
std::vector<LineEnd> lineEndsOf(const HelpWindow &w, const QString &folder)
{
    std::vector<LineEnd> ends;
    const HelpRecord &record = w.record();
    for (size_t i = 0; i < record.figures.size() && i < w.images.size(); ++i) {
        const QRect place = w.images[i]->geometry();
        const QSize natural = w.images[i]->naturalTwips();
        for (const LineEnd &e : lineEnds(folder + QLatin1Char('/') + QString::fromStdString(record.figures[i].file)))
            ends.push_back({QPointF(place.left() + e.at.x() * place.width() / natural.width(),
                                    place.top() + e.at.y() * place.height() / natural.height()),
                            e.colour});
    }
    return ends;
}

// What is wrong with the captions of an open window, one line each. Given the window with its
// design captions, an SI window is also held to the arrows its design drew: a caption grown longer
// in SI must not reach under the tail of an arrow that the design caption kept clear of.
QStringList captionFaults(HelpWindow &w, const QString &folder, const HelpWindow *design = nullptr)
{
    QWidget *client = w.client();
    const QString id = folder.section(QLatin1Char('/'), -1);
    const auto &labels = w.figureLabels;
    QStringList faults;
    std::vector<Ink> inks;
    for (QLabel *l : labels) {
        inks.push_back(inkOf(l));
        const QRect letters = boundsOf(inks.back().rects);
        const QRect room = l->geometry() & client->rect();
        if (!room.contains(letters))
            faults << QStringLiteral("%1 \"%2\" is cut: its letters take %3,%4 %5x%6 px, its label shows %7,%8 %9x%10")
                          .arg(l->objectName(), l->text())
                          .arg(letters.x()).arg(letters.y()).arg(letters.width()).arg(letters.height())
                          .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height());
    }
    for (const QLabel *l : labels)
        if (const QString value = valueBrokenOff(l); !value.isEmpty())
            faults << QStringLiteral("%1 \"%2\" breaks a value across lines at \"%3\"")
                          .arg(l->objectName(), l->text(), value);
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const QString how = crowding(inks[i], inks[j]);
            if (!how.isEmpty() && !excepted(id, labels[i]->objectName(), labels[j]->objectName()))
                faults << QStringLiteral("%1 \"%2\" %3 %4 \"%5\"")
                              .arg(labels[i]->objectName(), labels[i]->text(), how, labels[j]->objectName(),
                                   labels[j]->text());
        }

    // Axis values: numbers each centred under a tick mark drawn just above them. No other caption
    // stands among them on their line, where it would read as one more value.
    std::vector<QPointF> ticks; // x and lower end, client pixels
    const HelpRecord &record = w.record();
    for (size_t i = 0; i < record.figures.size() && i < w.images.size(); ++i) {
        const FigureSpec &f = record.figures[i];
        const QSize natural = w.images[i]->naturalTwips();
        for (const QPointF &t : verticalTicks(folder + QLatin1Char('/') + QString::fromStdString(f.file)))
            ticks.push_back({(f.rect.left + t.x() * f.rect.width / natural.width()) / kTwipsPerPixel,
                             (f.rect.top + t.y() * f.rect.height / natural.height()) / kTwipsPerPixel});
    }
    std::vector<QRect> axisValues;
    for (const Ink &ink : inks) {
        const QRect letters = boundsOf(ink.rects);
        if (bareNumber(ink.label) && std::any_of(ticks.begin(), ticks.end(), [&](const QPointF &t) {
                return std::abs(t.x() - (letters.left() + letters.right()) / 2.0) <= 4 && t.y() <= letters.top() &&
                       t.y() >= letters.top() - 25;
            }))
            axisValues.push_back(letters);
    }
    for (const Ink &ink : inks) {
        const QRect letters = boundsOf(ink.rects);
        auto onItsLine = [&](const QRect &v) { return v.top() <= letters.bottom() && letters.top() <= v.bottom(); };
        const bool valueBefore = std::any_of(axisValues.begin(), axisValues.end(), [&](const QRect &v) {
            return onItsLine(v) && v.right() < letters.left();
        });
        const bool valueAfter = std::any_of(axisValues.begin(), axisValues.end(), [&](const QRect &v) {
            return onItsLine(v) && v.left() > letters.right();
        });
        if (!bareNumber(ink.label) && valueBefore && valueAfter)
            faults << QStringLiteral("%1 \"%2\" stands among the axis values on their line")
                          .arg(ink.label->objectName(), ink.label->text());
    }

    // The window as drawn without its captions: the figures, the title and the text box.
    for (QLabel *l : labels)
        l->hide();
    QImage drawn(client->size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    client->render(&drawn);
    for (QLabel *l : labels)
        l->show();
    const std::vector<Mark> marks = pointMarks(w, folder);
    const std::vector<LineEnd> ends = lineEndsOf(w, folder);
    // Point numbers: where a figure numbers its lines in larger digits, its smaller bare numbers.
    // The larger ones are the numbers of the lines and of the soils above them.
    double lineNumbers = 0, smallestNumbers = 1000;
    for (const Ink &ink : inks)
        if (bareNumber(ink.label)) {
            lineNumbers = std::max(lineNumbers, ink.label->font().pointSizeF());
            smallestNumbers = std::min(smallestNumbers, ink.label->font().pointSizeF());
        }
    auto pointNumber = [&](const Ink &ink) {
        return bareNumber(ink.label) && ink.label->font().pointSizeF() < lineNumbers;
    };
    auto soilNumber = [&](const Ink &ink) {
        return bareNumber(ink.label) && smallestNumbers < lineNumbers && ink.label->font().pointSizeF() == lineNumbers;
    };
    // A soil's number, or a caption that names a soil, stands within the soil, clear of the lines
    // around it.
    static const QRegularExpression soilName(QStringLiteral(R"(^\s*Soil\s*\d)"));
    auto soilCaption = [&](const Ink &ink) { return soilNumber(ink) || soilName.match(ink.label->text()).hasMatch(); };
    for (const Ink &ink : inks) {
        const Strokes s = strokesAround(ink, drawn);
        if (s.under)
            faults << QStringLiteral("%1 \"%2\" has a line through it (%3 px)")
                          .arg(ink.label->objectName(), ink.label->text()).arg(s.under);
        else if (s.near && !mayTouch(id, ink.label->objectName()))
            faults << QStringLiteral("%1 \"%2\" touches a line of another colour (%3 px)")
                          .arg(ink.label->objectName(), ink.label->text()).arg(s.near);
        else if (s.own && soilCaption(ink))
            faults << QStringLiteral("%1 \"%2\", a soil's caption, touches a line of its own colour (%3 px)")
                          .arg(ink.label->objectName(), ink.label->text()).arg(s.own);
        else if (const int own = measure(ink.label) ? strokesAround(ink, drawn, kMeasureClear).own : 0)
            faults << QStringLiteral("%1 \"%2\", a measure, touches a line of its own colour (%3 px)")
                          .arg(ink.label->objectName(), ink.label->text()).arg(own);
        if (design && !bareNumber(ink.label)) {
            const QLabel *designed = nullptr;
            for (const QLabel *l : design->figureLabels)
                if (l->objectName() == ink.label->objectName())
                    designed = l;
            const std::vector<size_t> before = designed ? endsOnWords(inkOf(designed), ends) : std::vector<size_t>{};
            for (size_t e : endsOnWords(ink, ends))
                if (std::find(before.begin(), before.end(), e) == before.end()) {
                    faults << QStringLiteral("%1 \"%2\" reaches under an arrow's tail, as if the arrow were drawn from it")
                                  .arg(ink.label->objectName(), ink.label->text());
                    break;
                }
        }
        if (soilNumber(ink) && restsOnALine(ink, drawn))
            faults << QStringLiteral("%1 \"%2\", a soil's number, rests on a line")
                          .arg(ink.label->objectName(), ink.label->text());
        if (pointNumber(ink) && acrossFromItsPoint(ink, marks, drawn))
            faults << QStringLiteral("%1 \"%2\" stands across a line from its point")
                          .arg(ink.label->objectName(), ink.label->text());
    }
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
    const std::unique_ptr<HelpWindow> design = si ? openFolder(folder, false, fx) : nullptr;
    const QStringList faults = captionFaults(*w, folder, design.get());

    const QString dir = QStringLiteral(ZOVEK_TEST_OUT "/figures");
    QDir().mkpath(dir);
    const QString id = folder.section(QLatin1Char('/'), -1);
    w->grab().save(dir + QLatin1Char('/') + id + (si ? QStringLiteral("-SI.png") : QStringLiteral(".png")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

// A small figure with one fault of each kind and captions that stand clear beside them: the check
// names exactly the faulty captions. Where a fault lies a pixel or two from a clear case, the
// fixture is laid out twice: first to measure the captions' letters, then with the lines and
// neighbours placed by those measures.
void TestFigureCaptions::faultsAreFound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    QVERIFY(writeFile(folder + QStringLiteral("/window.txt"),
                      "caption=Fixture\r\ntitle=Fixture\r\nwidth=9000\r\nheight=6000\r\n"
                      "figure=fig.svg,120,480,8400,3600\r\ntextRect=120,4300,8700,1200\r\n"));
    QVERIFY(writeFile(folder + QStringLiteral("/text.txt"), "Text.\r\n"));
    // In the figure's own twips, 120 across and 480 down from the client area's: the black line
    // lies at client y 780, a hatched band and a pale area at 680 to 980, a red dashed line at
    // 1480, a brown point with a dimension line between it and its number at 1980, another brown
    // point clear of its number at 2780, two axis ticks at client x 720 and 2520 ending at 2560.
    auto writeFigure = [&](const QString &extra) {
        QString svg = QStringLiteral(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"8400\" "
            "height=\"3600\" viewBox=\"0 0 8400 3600\">\n"
            "  <rect x=\"0\" y=\"0\" width=\"8400\" height=\"3600\" fill=\"#FFFFFF\" stroke=\"none\"/>\n"
            "  <polyline points=\"0,300 4500,300\" stroke=\"#000000\" stroke-width=\"20\" fill=\"none\"/>\n"
            "  <rect x=\"4900\" y=\"200\" width=\"1500\" height=\"300\" fill=\"#EEEEEE\" stroke=\"none\"/>\n"
            "  <rect x=\"6800\" y=\"200\" width=\"1200\" height=\"300\" fill=\"#FFF4E0\" stroke=\"none\"/>\n"
            "  <polyline points=\"4900,1000 6600,1000\" stroke=\"#FF0000\" stroke-width=\"20\" fill=\"none\" "
            "stroke-dasharray=\"60,40\"/>\n"
            "  <circle cx=\"7800\" cy=\"1500\" r=\"30\" stroke=\"#804000\" stroke-width=\"20\" fill=\"#804000\"/>\n"
            "  <polyline points=\"7650,1300 7650,1700\" stroke=\"#000000\" stroke-width=\"12\" fill=\"none\"/>\n"
            "  <circle cx=\"8200\" cy=\"2300\" r=\"30\" stroke=\"#804000\" stroke-width=\"20\" fill=\"#804000\"/>\n"
            "  <polyline points=\"600,2000 600,2080\" stroke=\"#000000\" stroke-width=\"15\" fill=\"none\"/>\n"
            "  <polyline points=\"2400,2000 2400,2080\" stroke=\"#000000\" stroke-width=\"15\" fill=\"none\"/>\n");
        // Thin grey hatch strokes, as under a bench or a rock line.
        for (int x = 4900; x < 6400; x += 150)
            svg += QStringLiteral("  <polyline points=\"%1,500 %2,200\" stroke=\"#808080\" stroke-width=\"10\" "
                                  "fill=\"none\"/>\n").arg(x).arg(x + 160);
        return writeFile(folder + QStringLiteral("/fig.svg"), (svg + extra + QStringLiteral("</svg>\n")).toUtf8());
    };
    auto writeCaptions = [&](int sevenLeft, int twoLeft, int unitWidth, int wrappedWidth, int partedWidth) {
        return writeFile(
            folder + QStringLiteral("/captions.tsv"),
            QStringLiteral(
                "name\ttext\tsiText\tcolor\tfont\tsize\tbold\tleft\ttop\twidth\theight\talign\r\n"
                "Crossed\tCrossed\t\t#000000\tMS Sans Serif\t8\t1\t600\t680\t1500\t240\tleft\r\n"
                "Left\tLeft\t\t#000000\tMS Sans Serif\t8\t1\t600\t1500\t900\t240\tleft\r\n"
                "Right\tRight\t\t#000000\tMS Sans Serif\t8\t1\t900\t1500\t900\t240\tleft\r\n"
                "Cut\tUnbreakable\t\t#000000\tMS Sans Serif\t8\t1\t600\t2100\t300\t240\tcenter\r\n"
                "Clear\tClear\t\t#000000\tMS Sans Serif\t8\t1\t3000\t1500\t900\t240\tleft\r\n"
                "Hatched\tHatched\t\t#000000\tMS Sans Serif\t8\t1\t5100\t700\t1500\t240\tleft\r\n"
                "Pale\tPale\t\t#000000\tMS Sans Serif\t8\t1\t6700\t700\t900\t240\tleft\r\n"
                "Dashed\tDashed\t\t#000000\tMS Sans Serif\t8\t1\t5100\t1380\t1500\t240\tleft\r\n"
                "Across\t5\t\t#804000\tSmall Fonts\t6\t1\t7550\t1900\t170\t200\tleft\r\n"
                "ByItsPoint\t4\t\t#804000\tSmall Fonts\t6\t1\t8000\t2700\t170\t200\tleft\r\n"
                "LineNumber\t3\t\t#804000\tMS Sans Serif\t12\t1\t5100\t3200\t240\t380\tleft\r\n"
                "Soil\tSoil\t\t#000000\tMS Sans Serif\t8\t1\t5100\t2300\t900\t240\tleft\r\n"
                "Seven\t7\t\t#FF0000\tSmall Fonts\t6\t1\t%1\t2300\t170\t200\tleft\r\n"
                "One\t1\t\t#0000FF\tSmall Fonts\t6\t1\t5100\t2800\t170\t200\tleft\r\n"
                "Two\t2\t\t#FF0000\tSmall Fonts\t6\t1\t%2\t2800\t170\t200\tleft\r\n"
                "Touched\tTouched\t\t#000000\tMS Sans Serif\t8\t1\t6700\t2300\t1500\t240\tleft\r\n"
                "Spaced\tSpaced\t\t#000000\tMS Sans Serif\t8\t1\t6700\t2800\t1500\t240\tleft\r\n"
                "Rests\t2\t\t#804000\tMS Sans Serif\t12\t1\t4300\t2900\t240\t380\tleft\r\n"
                "SoilTouched\tSoil 3\t\t#008000\tMS Sans Serif\t8\t1\t3000\t2100\t900\t240\tleft\r\n"
                "Unit\tG = 19.7 kN/m^3\t\t#0000FF\tMS Sans Serif\t8\t1\t3000\t2500\t%3\t500\tleft\r\n"
                "Wrapped\tPHID = 30 G = 125 pcf\t\t#0000FF\tMS Sans Serif\t8\t1\t3000\t3000\t%4\t500\tleft\r\n"
                "Zero\t0\t\t#000000\tMS Sans Serif\t8\t0\t470\t2570\t500\t240\tcenter\r\n"
                "FourHundred\t400\t\t#000000\tMS Sans Serif\t8\t0\t2270\t2570\t500\t240\tcenter\r\n"
                "Among\tX  AXIS\t\t#000000\tCourier New\t8\t1\t1200\t2570\t800\t240\tcenter\r\n"
                "Beneath\tY  AXIS\t\t#000000\tCourier New\t8\t1\t1200\t2900\t800\t240\tcenter\r\n"
                "Parted\tPHID = 34  G = 20.5 kN/m^3\t\t#FF0000\tMS Sans Serif\t8\t1\t3000\t3550\t%5\t500\tleft\r\n"
                "Measure\t2 ft\t\t#000000\tMS Sans Serif\t8\t0\t600\t3300\t400\t240\tleft\r\n"
                "Measured\t6 ft\t\t#000000\tMS Sans Serif\t8\t0\t600\t3700\t400\t240\tleft\r\n"
                "HalfUnder\t4\t\t#804000\tMS Sans Serif\t12\t1\t4700\t2900\t240\t380\tleft\r\n"
                "Glance\t5\t\t#804000\tMS Sans Serif\t12\t1\t5500\t3300\t240\t380\tleft\r\n"
                "Grown\tSoil\tSoil 1  C = 9.6 kPa\t#0000FF\tMS Sans Serif\t8\t1\t6300\t3400\t2000\t240\tleft\r\n")
                .arg(sevenLeft).arg(twoLeft).arg(unitWidth).arg(wrappedWidth).arg(partedWidth).toUtf8());
    };

    // First the letters where they fall on their own.
    QVERIFY(writeFigure({}));
    QVERIFY(writeCaptions(6300, 6300, 2000, 2000, 4000));
    HelpFixture fx;
    std::map<QString, QRect> ink;
    // Widths that wrap "kN/m^3" alone onto the second line, "G = 125 pcf" whole, and "20.5 kN/m^3"
    // away from its "G =".
    int unitWidth = 0, wrappedWidth = 0, partedWidth = 0;
    {
        const std::unique_ptr<HelpWindow> w = openFolder(folder, false, fx);
        for (const QLabel *l : w->figureLabels)
            ink[l->objectName()] = boundsOf(textRects(l));
        const QFontMetrics fm(figureLabel(w.get(), QStringLiteral("Unit"))->font());
        unitWidth = (fm.horizontalAdvance(QStringLiteral("G = 19.7")) + 3) * kTwipsPerPixel;
        wrappedWidth = (fm.horizontalAdvance(QStringLiteral("G = 125 pcf")) + 3) * kTwipsPerPixel;
        const QFontMetrics bold(figureLabel(w.get(), QStringLiteral("Parted"))->font());
        partedWidth = (bold.horizontalAdvance(QStringLiteral("PHID = 34  G =")) + 3) * kTwipsPerPixel;
    }
    // A caption's left edge, in twips, that sets its letters this many pixels after another's.
    auto after = [&](const QString &first, const QString &next, int gap) {
        return 6300 + (ink[first].right() + 1 + gap - ink[next].left()) * kTwipsPerPixel;
    };
    // A one-pixel line (blue unless told) down the column this many columns right of a caption's
    // letters: touching at 1, clear at 3 (two blank columns between).
    auto column = [&](const QString &name, int offset, const char *colour = "#0000FF") {
        const QRect r = ink[name];
        const int x = (r.right() + offset) * kTwipsPerPixel - 120 + kTwipsPerPixel / 2;
        return QStringLiteral("  <polyline points=\"%1,%2 %1,%3\" stroke=\"%5\" stroke-width=\"%4\" "
                              "fill=\"none\"/>\n")
            .arg(x)
            .arg(r.top() * kTwipsPerPixel - 480)
            .arg((r.bottom() + 1) * kTwipsPerPixel - 480)
            .arg(kTwipsPerPixel)
            .arg(QLatin1String(colour));
    };
    // A one-pixel line across a caption, this many rows under its letters' foot; or under a part
    // of them only, from their left end across a share of their width.
    auto lineUnder = [&](const QString &name, int offset, double share = 0) {
        const QRect r = ink[name];
        const int y = (r.bottom() + offset) * kTwipsPerPixel - 480 + kTwipsPerPixel / 2;
        const int from = share > 0 ? r.left() : r.left() - 10;
        const int to = share > 0 ? r.left() + int(std::lround(share * r.width())) : r.right() + 10;
        return QStringLiteral("  <polyline points=\"%1,%3 %2,%3\" stroke=\"#000000\" stroke-width=\"%4\" "
                              "fill=\"none\"/>\n")
            .arg(from * kTwipsPerPixel - 120)
            .arg(to * kTwipsPerPixel - 120)
            .arg(y)
            .arg(kTwipsPerPixel);
    };
    // A black arrow's tail from below right ending three rows under a caption's letters, this many
    // pixels from their left end.
    auto tailUnder = [&](const QString &name, int across) {
        const QRect r = ink[name];
        const int x = (r.left() + across) * kTwipsPerPixel - 120, y = (r.bottom() + 3) * kTwipsPerPixel - 480;
        return QStringLiteral("  <polyline points=\"%1,%2 %3,%4\" stroke=\"#000000\" stroke-width=\"15\" "
                              "fill=\"none\"/>\n")
            .arg(x + 300).arg(y + 200).arg(x).arg(y);
    };
    // A green line just right of "Soil 3" (a soil's caption on its own colour's line); a black line
    // two rows under the large 2 (a soil's number resting on it) and one four rows under the large
    // 3 (standing clear of it). The red 7 three pixels after Soil (a word and a number in other
    // fonts read as one), the red 2 three pixels after the blue 1 (numbers in one font, told apart
    // by colour).
    // "2 ft" with its own colour's tick two blank columns after it, "6 ft" four; a line two rows
    // under three fifths of the large 4 (resting on it) and under a fifth of the large 5 (not); an
    // arrow's tail under the SI words of a caption, past the end of its design words.
    QVERIFY(writeFigure(column(QStringLiteral("Touched"), 1) + column(QStringLiteral("Spaced"), 3) +
                        column(QStringLiteral("SoilTouched"), 1, "#008000") + lineUnder(QStringLiteral("Rests"), 2) +
                        lineUnder(QStringLiteral("LineNumber"), 4) + column(QStringLiteral("Measure"), 3, "#000000") +
                        column(QStringLiteral("Measured"), 5, "#000000") + lineUnder(QStringLiteral("HalfUnder"), 2, 0.6) +
                        lineUnder(QStringLiteral("Glance"), 2, 0.2) +
                        tailUnder(QStringLiteral("Grown"), ink[QStringLiteral("Grown")].width() + 40)));
    QVERIFY(writeCaptions(after(QStringLiteral("Soil"), QStringLiteral("Seven"), 3),
                          after(QStringLiteral("One"), QStringLiteral("Two"), 3), unitWidth, wrappedWidth, partedWidth));

    const std::unique_ptr<HelpWindow> w = openFolder(folder, false, fx);
    // The wrapping as measured is the wrapping as drawn: two lines of letters, the second as wide
    // as its text.
    const QLabel *unit = figureLabel(w.get(), QStringLiteral("Unit"));
    const QLabel *whole = figureLabel(w.get(), QStringLiteral("Wrapped"));
    QCOMPARE(wrappedLines(unit), QStringList({QStringLiteral("G = 19.7"), QStringLiteral("kN/m^3")}));
    QCOMPARE(wrappedLines(whole), QStringList({QStringLiteral("PHID = 30"), QStringLiteral("G = 125 pcf")}));
    const std::vector<QRect> unitLetters = textRects(unit);
    QCOMPARE(int(unitLetters.size()), 2);
    QVERIFY(unitLetters[1].top() > unitLetters[0].bottom());
    QVERIFY(std::abs(unitLetters[1].width() - unit->fontMetrics().boundingRect(QStringLiteral("kN/m^3")).width()) <= 2);

    const QStringList faults = captionFaults(*w, folder);
    QStringList named;
    for (const QString &f : faults)
        named << f.section(QLatin1Char(' '), 0, 0) + QLatin1Char(':') +
                     (f.contains(QStringLiteral("is cut"))               ? QStringLiteral("cut")
                      : f.contains(QStringLiteral("runs into"))          ? QStringLiteral("crowds")
                      : f.contains(QStringLiteral("reads on"))           ? QStringLiteral("reads on")
                      : f.contains(QStringLiteral("a measure"))          ? QStringLiteral("measure")
                      : f.contains(QStringLiteral("its own colour"))     ? QStringLiteral("own colour")
                      : f.contains(QStringLiteral("touches"))            ? QStringLiteral("touches")
                      : f.contains(QStringLiteral("from its point"))     ? QStringLiteral("across")
                      : f.contains(QStringLiteral("rests on"))           ? QStringLiteral("rests")
                      : f.contains(QStringLiteral("breaks a value"))     ? QStringLiteral("value")
                      : f.contains(QStringLiteral("an arrow's tail"))    ? QStringLiteral("arrow")
                      : f.contains(QStringLiteral("among the axis"))     ? QStringLiteral("among")
                                                                         : QStringLiteral("crossed"));
    named.sort();
    QCOMPARE(named, QStringList({QStringLiteral("Across:across"), QStringLiteral("Among:among"),
                                 QStringLiteral("Crossed:crossed"), QStringLiteral("Cut:cut"),
                                 QStringLiteral("Dashed:crossed"), QStringLiteral("HalfUnder:rests"),
                                 QStringLiteral("Hatched:crossed"), QStringLiteral("Left:crowds"),
                                 QStringLiteral("Measure:measure"), QStringLiteral("Parted:value"),
                                 QStringLiteral("Rests:rests"), QStringLiteral("Soil:reads on"),
                                 QStringLiteral("SoilTouched:own colour"), QStringLiteral("Touched:touches"),
                                 QStringLiteral("Unit:value")}));
    QCOMPARE(wrappedLines(figureLabel(w.get(), QStringLiteral("Parted"))),
             QStringList({QStringLiteral("PHID = 34  G ="), QStringLiteral("20.5 kN/m^3")}));

    // In SI the grown caption reaches under the arrow's tail that its design words kept clear of;
    // that is the one fault the SI window adds.
    const std::unique_ptr<HelpWindow> si = openFolder(folder, true, fx);
    QStringList added = captionFaults(*si, folder, w.get());
    for (const QString &f : faults)
        added.removeAll(f);
    QCOMPARE(added.size(), 1);
    QVERIFY2(added.first().startsWith(QStringLiteral("Grown ")) && added.first().contains(QStringLiteral("an arrow's tail")),
             qPrintable(added.first()));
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

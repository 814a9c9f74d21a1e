#include "platform/print/HostPrinter.h"

#include "platform/fonts/FontFaces.h"
#include "platform/print/TextItems.h"
#include "platform/save/SaveFile.h"
#include "platform/core/ErrorText.h"
#include "platform/core/SheetLayout.h"

#include <QCursor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QIODevice>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <langinfo.h>
#include <locale.h>

namespace zovek {

namespace {

std::string cannotWrite(const std::string &path, const std::string &why)
{
    std::string text = "no printer is set up, and the printout cannot be written to " + path;
    if (!why.empty())
        text += ": " + why;
    return text;
}

std::string printoutName(int n)
{
    return "ZOVEK-print-" + std::to_string(n) + ".pdf";
}

// Blanks and tabs at a line's end draw nothing and take no room.
QStringView shown(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QLatin1Char('\t')))
        --n;
    return QStringView(text).left(n);
}

// The busy pointer, up while the guard lasts; without a window system there is none.
class BusyPointer
{
public:
    BusyPointer() : m_up(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_up)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyPointer()
    {
        if (m_up)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool m_up;
};

// A surface like the printout's device (its size and resolution) on which a line is drawn only to
// see where QPainter puts it: the text items' advances and ink, as the paper will have them.
class MeasuringSurface : public QPaintDevice
{
public:
    struct Drawn
    {
        double end = 0;  // where the last item's advance ends
        QRectF ink;      // none for a line that shows nothing
    };

    explicit MeasuringSurface(const QPaintDevice &like)
        : m_like(like), m_items([this](const QPointF &at, const QTextItem &item) { take(at, item); })
    {
    }

    Drawn measure(QPainter &painter, const QString &text)
    {
        m_drawn = {};
        painter.drawText(QPointF(0, 0), text);
        return m_drawn;
    }

    QPaintEngine *paintEngine() const override { return const_cast<TextItems *>(&m_items); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_like.width();
        case PdmHeight: return m_like.height();
        case PdmWidthMM: return m_like.widthMM();
        case PdmHeightMM: return m_like.heightMM();
        case PdmNumColors: return m_like.colorCount();
        case PdmDepth: return m_like.depth();
        case PdmDpiX: return m_like.logicalDpiX();
        case PdmDpiY: return m_like.logicalDpiY();
        case PdmPhysicalDpiX: return m_like.physicalDpiX();
        case PdmPhysicalDpiY: return m_like.physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    void take(const QPointF &at, const QTextItem &item)
    {
        m_drawn.end = std::max(m_drawn.end, at.x() + item.width());
        m_drawn.ink |= glyphInk(item.text(), item.font()).translated(at);
    }

    // The ink of a run of text in one font, from the boxes of the glyphs it is drawn with: a blank
    // has none, unless a face that stands in for another draws it as a box. (The font's boxes for
    // a whole string take blanks in, and mark a string that shows nothing far beyond its end.)
    QRectF glyphInk(QString text, const QFont &font)
    {
        // A laid-out line shows a hyphen for a soft hyphen at its end; a drawn string does not.
        while (text.endsWith(QChar(0xAD)))
            text.chop(1);
        QTextLayout layout(text, font, this);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QRectF ink;
        if (!line.isValid())
            return ink;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont face = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i)
                if (const QRectF box = face.boundingRect(glyphs[i]); !box.isEmpty())
                    ink |= box.translated(places[i].x(), places[i].y() - line.y() - line.ascent());
        }
        return ink;
    }

    const QPaintDevice &m_like;
    TextItems m_items;
    Drawn m_drawn;
};

// The PDF's bytes go to the printout's file as the writer makes them; a write that fails is kept
// by the file, and the printout fails at its next page or at its end.
class FileSink : public QIODevice
{
public:
    explicit FileSink(PendingFile &file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        return m_file.append(std::string_view(data, std::size_t(size))) ? -1 : size;
    }

private:
    PendingFile &m_file;
};

} // namespace

// A font as the printout's device measures it. Through the windows' substitution table, so that
// a printout has the faces, and the widths, the screen has. Each Latin-1 character is measured
// once; a line of characters that the face itself draws, and whose advance alone is their advance
// in a line, is measured by adding up: its ink above and below always, and its width where the
// face is fixed-pitch. Any other line (a tab, a soft hyphen, a control code, a character that
// another face stands in for) is measured whole, as it is drawn.
struct HostPrinter::Face
{
    Face(const PrintFace &asked, QPaintDevice *device)
        : asked(asked), font(formFont(QString::fromStdString(asked.name), asked.points, asked.bold)),
          metrics(font, device), ascent(metrics.ascent()), descent(metrics.descent()),
          digit(metrics.horizontalAdvance(QLatin1Char('0'))), fixedPitch(QFontInfo(font).fixedPitch()),
          surface(*device)
    {
    }

    struct Glyph
    {
        bool measured = false, inked = false, added = false;
        double advance = 0, right = 0, above = 0, below = 0;
    };

    const Glyph &glyph(QChar c)
    {
        Glyph &g = latin[c.unicode()];
        if (!g.measured) {
            const QString one(c);
            g.measured = true;
            g.advance = metrics.horizontalAdvance(one);
            g.right = metrics.boundingRect(one).right();
            const QRectF ink = metrics.tightBoundingRect(one);
            g.inked = !ink.isEmpty();
            g.above = -ink.top();
            g.below = ink.bottom();
            const QString between = QStringLiteral("0") + c + QStringLiteral("0");
            g.added = c.isPrint() && metrics.inFont(c) &&
                      std::abs(metrics.horizontalAdvance(between) - 2 * digit - g.advance) < 0.02;
        }
        return g;
    }

    bool added(QStringView text)
    {
        return std::all_of(text.begin(), text.end(), [&](QChar c) { return c.unicode() < 256 && glyph(c).added; });
    }

    // The line as QPainter draws it: where the advance of what it shows ends, and its ink. Blanks
    // at its end show nothing in this face, but one that stands in for characters it lacks may
    // draw them as boxes.
    MeasuringSurface::Drawn drawn(const QString &text, QStringView shownPart)
    {
        if (!painter.isActive()) {
            painter.begin(&surface);
            painter.setFont(font);
        }
        MeasuringSurface::Drawn d = surface.measure(painter, shownPart.toString());
        if (shownPart.size() < text.size())
            d.ink |= surface.measure(painter, text).ink;
        return d;
    }

    // The line's height: the font's, and its characters' ink (none for a line of blanks).
    SheetLine height(const QString &text)
    {
        SheetLine h{ascent, descent};
        const QStringView ink = shown(text);
        if (added(ink)) {
            for (QChar c : ink) {
                const Glyph &g = glyph(c);
                if (!g.inked)
                    continue;
                h.inkAbove = h.inked ? std::max(h.inkAbove, g.above) : g.above;
                h.inkBelow = h.inked ? std::max(h.inkBelow, g.below) : g.below;
                h.inked = true;
            }
        } else if (const QRectF box = drawn(text, ink).ink; !box.isEmpty()) {
            h.inked = true;
            h.inkAbove = -box.top();
            h.inkBelow = box.bottom();
        }
        return h;
    }

    // How far right a line drawn from x reaches: the end of its advance or of its ink.
    double rightEdge(const QString &text, double x)
    {
        const QStringView ink = shown(text);
        if (ink.isEmpty())
            return x;
        if (fixedPitch && added(ink)) {
            double across = 0;
            for (QChar c : ink)
                across += glyph(c).advance;
            const Glyph &last = glyph(ink.back());
            return x + std::max(across, across - last.advance + last.right);
        }
        const MeasuringSurface::Drawn d = drawn(text, ink);
        return x + std::max(d.end, d.ink.isEmpty() ? 0.0 : d.ink.right());
    }

    // The part of its size the face is drawn in on a sheet `height` high that holds `lines` lines,
    // each inking as high and as low as letters and digits do. Lines that reach further (brackets)
    // are set smaller still by the sheet's layout.
    double pageScale(std::int64_t lines, double height)
    {
        if (lines == scaledLines)
            return scale;
        SheetLine row{ascent, descent, true, 0, 0};
        for (char16_t c = 0x30; c < 0x7B; ++c) {
            const Glyph &g = glyph(QChar(c));
            if (QChar(c).isLetterOrNumber() && g.inked) {
                row.inkAbove = std::max(row.inkAbove, g.above);
                row.inkBelow = std::max(row.inkBelow, g.below);
            }
        }
        // More lines than fit even at the least size and closest spacing all go at the least size.
        const double least = kLeastTextScale;
        const auto most = std::int64_t(height / (least * (row.inkAbove + row.inkBelow) + 1)) + 2;
        const std::vector<SheetLine> rows(std::size_t(std::clamp<std::int64_t>(lines, 0, most)), row);
        scaledLines = lines;
        scale = placeOnSheet(rows, height, least).fontScale;
        return scale;
    }

    PrintFace asked;
    QFont font;
    QFontMetricsF metrics;
    double ascent, descent, digit;
    bool fixedPitch;
    std::array<Glyph, 256> latin{};
    std::int64_t scaledLines = -1;
    double scale = 1;
    MeasuringSurface surface;
    QPainter painter;  // on the surface, once a line is measured whole
};

struct HostPrinter::Output
{
    std::unique_ptr<QPrinter> printer;   // a job on the system's printer
    std::unique_ptr<PendingFile> file;   // or the printout's PDF file, named only once it is whole
    std::unique_ptr<FileSink> sink;
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;                    // ends before the device and the file go
    std::vector<std::unique_ptr<Face>> faces;
    std::optional<PrintFace> painterFace;
    int sheet = 0;                       // sheets begun before the current one
    std::string where;
    QRectF area;                         // the page's printable area, in device pixels

    QPagedPaintDevice &device() { return printer ? static_cast<QPagedPaintDevice &>(*printer) : *pdf; }
};

// A text line waiting for its sheet's layout.
struct HostPrinter::PendingLine
{
    QString text;
    PrintFace face;
    int column = 0;
};

// A printout while it lasts: it keeps the busy pointer up, and the first reason its file cannot be
// completed, at which later pages fail at once.
struct HostPrinter::OpenPrintout
{
    int depth = 1;  // printouts begun inside it count here
    std::string failure;
    std::string of;  // the file it prints, whose permissions are the most its file may have
    BusyPointer busy;
};

HostPrinter::HostPrinter(std::function<std::string()> folder, PaperMaker paper, DrawingPainter drawing,
                         const SaveCalls *calls)
    : m_folder(std::move(folder)), m_paper(std::move(paper)), m_drawing(std::move(drawing)), m_calls(calls)
{
}

HostPrinter::~HostPrinter()
{
    drop();
}

QPageSize HostPrinter::paper()
{
    // The paper category as the C library resolves it for "": LC_ALL, then LC_PAPER, then LANG.
    if (const locale_t named = newlocale(LC_PAPER_MASK, "", locale_t(nullptr))) {
        // glibc gives the sizes in millimetres, as numbers in the place of the strings.
        const auto height = int(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, named)));
        const auto width = int(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, named)));
        freelocale(named);
        if (height > 0 && width > 0)
            return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    }
    // A locale the system lacks: its country's measuring system decides.
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value ? value : nullptr;
    };
    const char *setting = set("LC_ALL") ? set("LC_ALL") : set("LC_PAPER") ? set("LC_PAPER") : set("LANG");
    const bool letter =
        setting && QLocale(QString::fromLocal8Bit(setting)).measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

// Any face name is taken: fontconfig finds the nearest installed face for it.
bool HostPrinter::setFontName(const std::string &name)
{
    if (name.empty())
        return false;
    m_face.name = name;
    return true;
}

bool HostPrinter::setFontSize(double points)
{
    if (!(points > 0))
        return false;
    m_face.points = points;
    return true;
}

bool HostPrinter::setFontBold(bool bold)
{
    m_face.bold = bold;
    return true;
}

bool HostPrinter::failed() const
{
    return m_printout && !m_printout->failure.empty();
}

void HostPrinter::beginPrintout(const std::string &of)
{
    if (m_printout)
        ++m_printout->depth;
    else
        m_printout = std::make_unique<OpenPrintout>();
    if (m_printout->of.empty())
        m_printout->of = of;
}

PrintoutEnd HostPrinter::endPrintout(bool sent)
{
    PrintoutEnd end = endPrintoutJob(sent);
    end.toFile = QPrinterInfo::defaultPrinter().isNull();
    return end;
}

PrintoutEnd HostPrinter::endPrintoutJob(bool sent)
{
    if (!m_printout)
        return {};
    if (!sent && m_printout->failure.empty())
        m_printout->failure = "the printout was broken off";
    if (m_printout->depth > 1) {
        --m_printout->depth;
        return {};
    }
    // However this ends, the printout, and its busy pointer, end with it.
    struct Ending
    {
        std::unique_ptr<OpenPrintout> &printout;
        ~Ending() { printout.reset(); }
    } ending{m_printout};
    // The last document ends while the printout still holds the file.
    std::string failure = m_printout->failure;
    if (failure.empty()) {
        try {
            endDoc();
        } catch (const PrinterError &e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) {
        drop();
        return {sent ? failure : std::string(), {}};
    }
    return finishFile();
}

// Opens the next document: a job on the printer, or the next pages of the printout's file.
HostPrinter::Output &HostPrinter::document()
{
    if (failed())
        throw PrinterError(m_printout->failure);
    if (m_docOpen)
        return *m_out;
    if (m_out) {
        // A document after the first one in the file starts on a page of its own.
        pageBreak(*m_out);
        m_docOpen = true;
        return *m_out;
    }
    m_out = std::make_unique<Output>();
    Output &out = *m_out;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        out.printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        out.where = "printer " + info.printerName().toStdString();
        if (!out.painter.begin(out.printer.get()))
            fail("the " + out.where + " did not start the job");
    } else {
        const std::string folder = m_folder ? m_folder() : std::string();
        out.file = std::make_unique<PendingFile>(folder, printoutName, m_calls ? *m_calls : SaveCalls::host());
        if (m_printout && !m_printout->of.empty())
            out.file->openNoWiderThan(m_printout->of);
        // Named for the messages by the name it would take now; it takes a free one at the end.
        out.where = out.file->likelyPath();
        // The file is begun at once, so that a folder that takes none fails before any page is
        // made.
        if (const FileFault fault = out.file->begin())
            fail(cannotWrite(out.where, fault.reason));
        out.sink = std::make_unique<FileSink>(*out.file);
        out.pdf = m_paper ? m_paper(*out.sink) : std::make_unique<QPdfWriter>(out.sink.get());
        out.pdf->setResolution(1200);
        out.pdf->setPageLayout(
            QPageLayout(paper(), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        if (!out.painter.begin(out.pdf.get()))
            fail(cannotWrite(out.where, {}));
    }
    out.area = out.device().pageLayout().paintRectPixels(out.device().logicalDpiY());
    m_docOpen = true;
    return *m_out;
}

// The device a line is measured on: the open job or file, else the one the next line begins.
HostPrinter::Output &HostPrinter::measuring()
{
    if (m_out && !failed())
        return *m_out;
    return document();
}

HostPrinter::Face &HostPrinter::face(Output &out, const PrintFace &asked)
{
    for (const auto &f : out.faces)
        if (f->asked == asked)
            return *f;
    out.faces.push_back(std::make_unique<Face>(asked, &out.device()));
    return *out.faces.back();
}

void HostPrinter::pageBreak(Output &out)
{
    if (!out.device().newPage())
        fail(out.printer ? "the " + out.where + " did not take the next page" : cannotWrite(out.where, {}));
    // A file that can take no more fails here rather than after every page is made.
    if (out.file && out.file->failure())
        fail(cannotWrite(out.where, out.file->failure().reason));
    out.painterFace.reset();
    ++out.sheet;
}

// Where the lines of a page go: their sheets and baselines at the size they are drawn in. Where
// they shrink, they are measured again at the sizes they are drawn in, since a font's ink need not
// scale evenly; a size that still does not fit is taken a little smaller. A page known to spill
// over its sheet stands at the least size.
HostPrinter::SheetPlan HostPrinter::planSheets(Output &out, const std::vector<PendingLine> &lines, double cutAt)
{
    SheetPlan plan;
    const auto heights = [&] {
        std::vector<SheetLine> h;
        h.reserve(lines.size());
        for (const PendingLine &line : lines)
            h.push_back(face(out, sized(line.face, plan.scale)).height(line.text));
        return h;
    };
    const double height = out.area.height();
    if (m_spilling) {
        plan.scale = kLeastTextScale;
        plan.place = placeOnSheet(heights(), height, 1);
        return plan;
    }
    plan.place = placeOnSheet(heights(), height, kLeastTextScale);
    if (plan.place.fontScale < 1) {
        plan.scale = plan.place.fontScale;
        for (;;) {
            plan.place = placeOnSheet(heights(), height, 1);
            if (plan.place.sheets.back() == 0 || plan.scale <= kLeastTextScale)
                break;
            plan.scale = std::max(kLeastTextScale, plan.scale * 0.98);
        }
    }
    // No larger than the size the page's lines were cut for, however little ink they have.
    if (plan.scale > cutAt) {
        plan.scale = cutAt;
        plan.place = placeOnSheet(heights(), height, 1);
    }
    return plan;
}

PrintFace HostPrinter::sized(const PrintFace &asked, double scale)
{
    PrintFace f = asked;
    f.points *= scale;
    return f;
}

// Draws the first `count` of the lines where the plan puts them.
void HostPrinter::drawLines(Output &out, const std::vector<PendingLine> &lines, const SheetPlan &plan,
                            std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && plan.place.sheets[i] != plan.place.sheets[i - 1])
            pageBreak(out);
        Face &f = face(out, sized(lines[i].face, plan.scale));
        if (out.painterFace != f.asked) {
            out.painter.setFont(f.font);
            out.painterFace = f.asked;
        }
        out.painter.drawText(QPointF(lines[i].column * f.digit, plan.place.baselines[i]), lines[i].text);
    }
}

// Draws the sheet's gathered lines where the sheet layout puts them.
void HostPrinter::layOut(Output &out)
{
    const std::vector<PendingLine> lines = std::exchange(m_pending, {});
    const double cutAt = std::exchange(m_pageScale, 1.0);
    m_pendingBytes = 0;
    if (!lines.empty())
        drawLines(out, lines, planSheets(out, lines, cutAt), lines.size());
    m_spilling = false;
}

// A page that spills over its sheet even at the least size goes out a sheet at a time, so that
// it is never held whole: each full sheet's lines stand where they would with the whole page in
// view, since such a page fills its sheets one after the other at the fonts' spacing.
void HostPrinter::sendFullSheets(Output &out)
{
    const SheetPlan plan = planSheets(out, m_pending, m_pageScale);
    const int last = plan.place.sheets.back();
    if (last == 0)
        return;
    m_spilling = true;
    const auto n = std::size_t(std::find(plan.place.sheets.begin(), plan.place.sheets.end(), last) -
                               plan.place.sheets.begin());
    drawLines(out, m_pending, plan, n);
    pageBreak(out);
    for (std::size_t i = 0; i < n; ++i)
        m_pendingBytes -= std::size_t(m_pending[i].text.size()) * sizeof(QChar);
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(n));
}

// What was begun goes; a printout's file is left unwritten, and the printout stays failed.
void HostPrinter::fail(const std::string &reason)
{
    const bool file = m_out && m_out->file;
    drop();
    if (file && m_printout)
        m_printout->failure = reason;
    throw PrinterError(reason);
}

void HostPrinter::drop()
{
    if (m_out && m_out->printer && m_out->painter.isActive())
        m_out->printer->abort();
    m_out.reset();
    m_pending.clear();
    m_pendingBytes = 0;
    m_spilling = false;
    m_docOpen = false;
}

// Completes the printout's PDF file.
PrintoutEnd HostPrinter::finishFile()
{
    if (!m_out)
        return {};
    Output &out = *m_out;
    std::string failure, note;
    if (!out.painter.end()) {
        failure = cannotWrite(out.where, out.file->failure().reason);
    } else {
        const FileFault fault = out.file->commit();
        // A file whole under its name is written, though its folder may not have reached the disk.
        if (fault && !fault.newFileKept)
            failure = cannotWrite(out.where, fault.reason);
        note = saveLeftLines(fault);
        if (fault)
            note = "\n" + fault.file + ": " + fault.reason + note;
    }
    const std::string where = out.file->path();
    drop();
    if (!failure.empty())
        return {failure, {}};
    m_lastJob = where;
    return {{}, where, false, note.empty() ? note : note.substr(1)};
}

// The line waits for the end of its sheet, when the sheet's lines are laid out together.
void HostPrinter::printLine(const std::string &text, int column)
{
    Output &out = document();
    m_pending.push_back({QString::fromStdString(text), m_face, column});
    m_pendingBytes += std::size_t(m_pending.back().text.size()) * sizeof(QChar);
    m_heldPeak = std::max(m_heldPeak, m_pendingBytes);
    // Far more lines than any sheet holds: the full sheets of a page too long for one go now.
    if (m_pending.size() % kSheetCheckLines == 0)
        sendFullSheets(out);
}

double HostPrinter::reach(const std::string &text, int column, const std::optional<PrintFace> &asked)
{
    Output &out = measuring();
    PrintFace inUse = m_face;
    inUse.points *= m_pageScale;
    Face &f = face(out, asked ? *asked : inUse);
    return f.rightEdge(QString::fromStdString(text), column * f.digit) / out.area.width();
}

double HostPrinter::pageLines(std::int64_t lines)
{
    Output &out = measuring();
    m_pageScale = face(out, m_face).pageScale(lines, out.area.height());
    return m_pageScale;
}

void HostPrinter::newPage()
{
    Output &out = document();
    layOut(out);
    pageBreak(out);
}

// On the printer a document is a job of its own; in a file the printout goes on.
void HostPrinter::endDoc()
{
    if (!m_docOpen)
        return;
    layOut(*m_out);
    m_docOpen = false;
    if (m_out->printer) {
        const bool ended = m_out->painter.end();
        const auto state = m_out->printer->printerState();
        const std::string where = m_out->where;
        if (!ended || state == QPrinter::Error || state == QPrinter::Aborted)
            fail("the " + where + " did not finish the job");
        m_out.reset();
        m_lastJob = where;
        return;
    }
    // Outside a printout the document is the printout.
    if (!m_printout || m_printout->depth == 0) {
        const PrintoutEnd end = finishFile();
        if (!end.ok())
            throw PrinterError(end.failure);
    }
}

void HostPrinter::printImage(const Canvas &image)
{
    if (!m_drawing)
        throw PrinterError("this printer was given no painter for drawings");
    endDoc();
    Output &out = document();
    m_drawing(out.painter, image, out.area.size());
    out.painterFace.reset();
    endDoc();
}

void HostPrinter::printWindowImage(const WindowImage &image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height))
        throw PrinterError("the window's image is empty");
    endDoc();
    Output &out = document();
    const QImage picture(reinterpret_cast<const uchar *>(image.pixels.data()), image.width, image.height,
                         image.width * 4, QImage::Format_ARGB32);
    // The window's size on paper as on a 96-dpi screen, shrunk only when the page is smaller.
    const double natural = out.device().logicalDpiX() / 96.0;
    const double scale = std::min({natural, out.area.width() / image.width, out.area.height() / image.height});
    out.painter.drawImage(QRectF(0, 0, image.width * scale, image.height * scale), picture);
    endDoc();
}

} // namespace zovek

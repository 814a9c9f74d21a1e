#include "platform/print/HostPrinter.h"

#include "draw/CanvasPainter.h"
#include "platform/fonts/FontFaces.h"
#include "platform/save/SaveFile.h"
#include "platform/core/SheetLayout.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIODevice>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <utility>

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

// Blanks at a line's end draw nothing and take no room.
qsizetype shownLength(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return n;
}

bool latin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
}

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
// a printout has the faces, and the widths, the screen has. The Latin-1 characters are measured
// once each, so that a line of them is measured by adding up: its ink above and below always,
// and its width where the face is fixed-pitch. Other lines are measured whole.
struct HostPrinter::Face
{
    Face(const PrintFace &asked, QPaintDevice *device)
        : asked(asked), font(formFont(QString::fromStdString(asked.name), asked.points, asked.bold)),
          metrics(font, device), ascent(metrics.ascent()), descent(metrics.descent()),
          digit(metrics.horizontalAdvance(QLatin1Char('0'))), fixedPitch(QFontInfo(font).fixedPitch())
    {
    }

    struct Glyph
    {
        bool measured = false, inked = false;
        double advance = 0, left = 0, right = 0, above = 0, below = 0;
    };

    const Glyph &glyph(QChar c)
    {
        Glyph &g = latin[c.unicode()];
        if (!g.measured) {
            const QString one(c);
            g.measured = true;
            g.advance = metrics.horizontalAdvance(one);
            const QRectF box = metrics.boundingRect(one);
            g.left = box.left();
            g.right = box.right();
            const QRectF ink = metrics.tightBoundingRect(one);
            g.inked = !ink.isEmpty();
            g.above = -ink.top();
            g.below = ink.bottom();
        }
        return g;
    }

    // The line's height: the font's, and its characters' ink (none for a line of blanks).
    SheetLine height(const QString &text)
    {
        SheetLine h{ascent, descent};
        const QStringView ink = QStringView(text).left(shownLength(text));
        if (latin1(ink)) {
            for (QChar c : ink) {
                const Glyph &g = glyph(c);
                if (!g.inked)
                    continue;
                h.inkAbove = h.inked ? std::max(h.inkAbove, g.above) : g.above;
                h.inkBelow = h.inked ? std::max(h.inkBelow, g.below) : g.below;
                h.inked = true;
            }
        } else if (const QRectF box = metrics.tightBoundingRect(ink.toString()); !box.isEmpty()) {
            h.inked = true;
            h.inkAbove = -box.top();
            h.inkBelow = box.bottom();
        }
        return h;
    }

    // How far right a line drawn from x reaches: its last character's ink or advance.
    double rightEdge(const QString &text, double x)
    {
        const QStringView ink = QStringView(text).left(shownLength(text));
        if (ink.isEmpty())
            return x;
        if (fixedPitch && latin1(ink)) {
            double across = 0;
            for (QChar c : ink)
                across += glyph(c).advance;
            const Glyph &last = glyph(ink.back());
            return x + std::max(across, across - last.advance + last.right);
        }
        const QString whole = ink.toString();
        return x + std::max(metrics.horizontalAdvance(whole), metrics.boundingRect(whole).right());
    }

    PrintFace asked;
    QFont font;
    QFontMetricsF metrics;
    double ascent, descent, digit;
    bool fixedPitch;
    std::array<Glyph, 256> latin{};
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

HostPrinter::HostPrinter(std::function<std::string()> folder, PaperMaker paper)
    : m_folder(std::move(folder)), m_paper(std::move(paper))
{
}

HostPrinter::~HostPrinter()
{
    drop();
    busy(false);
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

void HostPrinter::busy(bool on)
{
    if (on == m_busy || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    m_busy = on;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void HostPrinter::beginPrintout()
{
    if (++m_printouts == 1)
        busy(true);
}

PrintoutEnd HostPrinter::endPrintout(bool sent)
{
    PrintoutEnd end = endPrintoutJob(sent);
    end.toFile = QPrinterInfo::defaultPrinter().isNull();
    return end;
}

PrintoutEnd HostPrinter::endPrintoutJob(bool sent)
{
    if (!sent && m_failure.empty())
        m_failure = "the printout was broken off";
    if (m_printouts > 1) {
        --m_printouts;
        return {};
    }
    // The last document ends while the printout still holds the file.
    std::string failure = m_failure;
    if (failure.empty()) {
        try {
            endDoc();
        } catch (const PrinterError &e) {
            failure = e.what();
        }
    }
    m_printouts = 0;
    m_failure.clear();
    PrintoutEnd end;
    if (!failure.empty()) {
        drop();
        end = {sent ? failure : std::string(), {}};
    } else {
        end = finishFile();
    }
    busy(false);
    return end;
}

// Opens the next document: a job on the printer, or the next pages of the printout's file.
HostPrinter::Output &HostPrinter::document()
{
    if (!m_failure.empty())
        throw PrinterError(m_failure);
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
        out.file = std::make_unique<PendingFile>(folder, printoutName);
        // Named for the messages by the name it would take now; it takes a free one at the end.
        out.where = out.file->likelyPath();
        // The file is begun at once, so that a folder that takes none fails before any page is
        // made.
        if (const FileFault fault = out.file->begin())
            fail(cannotWrite(out.where, fault.reason));
        out.sink = std::make_unique<FileSink>(*out.file);
        out.pdf = m_paper ? m_paper(*out.sink) : std::make_unique<QPdfWriter>(out.sink.get());
        out.pdf->setResolution(1200);
        const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        out.pdf->setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                           QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                           QPageLayout::Millimeter));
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
    if (m_out && m_failure.empty())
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

// Draws the sheet's gathered lines where the sheet layout puts them. Where they shrink, they are
// measured again at the sizes they are drawn in, since a font's ink need not scale evenly; a
// size that still does not fit is taken a little smaller.
void HostPrinter::layOut(Output &out)
{
    const std::vector<PendingLine> lines = std::exchange(m_pending, {});
    if (lines.empty())
        return;
    double scale = 1;
    const auto sized = [&](const PendingLine &line) {
        PrintFace f = line.face;
        f.points *= scale;
        return f;
    };
    const auto heights = [&] {
        std::vector<SheetLine> h;
        h.reserve(lines.size());
        for (const PendingLine &line : lines)
            h.push_back(face(out, sized(line)).height(line.text));
        return h;
    };
    const double height = out.area.height();
    SheetPlacement place = placeOnSheet(heights(), height, kLeastTextScale);
    if (place.fontScale < 1) {
        scale = place.fontScale;
        for (;;) {
            place = placeOnSheet(heights(), height, 1);
            if (place.sheets.back() == 0 || scale <= kLeastTextScale)
                break;
            scale = std::max(kLeastTextScale, scale * 0.98);
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && place.sheets[i] != place.sheets[i - 1])
            pageBreak(out);
        Face &f = face(out, sized(lines[i]));
        if (out.painterFace != f.asked) {
            out.painter.setFont(f.font);
            out.painterFace = f.asked;
        }
        out.painter.drawText(QPointF(lines[i].column * f.digit, place.baselines[i]), lines[i].text);
    }
}

// What was begun goes; a printout's file is left unwritten, and the printout stays failed.
void HostPrinter::fail(const std::string &reason)
{
    const bool file = m_out && m_out->file;
    drop();
    if (file && m_printouts > 0)
        m_failure = reason;
    throw PrinterError(reason);
}

void HostPrinter::drop()
{
    if (m_out && m_out->printer && m_out->painter.isActive())
        m_out->printer->abort();
    m_out.reset();
    m_pending.clear();
    m_docOpen = false;
}

// Completes the printout's PDF file.
PrintoutEnd HostPrinter::finishFile()
{
    if (!m_out)
        return {};
    Output &out = *m_out;
    std::string failure;
    if (!out.painter.end()) {
        failure = cannotWrite(out.where, out.file->failure().reason);
    } else if (const FileFault fault = out.file->commit()) {
        failure = cannotWrite(out.where, fault.reason);
    }
    const std::string where = out.file->path();
    drop();
    if (!failure.empty())
        return {failure, {}};
    m_lastJob = where;
    return {{}, where};
}

// The line waits for the end of its sheet, when the sheet's lines are laid out together.
void HostPrinter::printLine(const std::string &text, int column)
{
    document();
    m_pending.push_back({QString::fromStdString(text), m_face, column});
}

double HostPrinter::reach(const std::string &text, int column, const std::optional<PrintFace> &asked)
{
    Output &out = measuring();
    Face &f = face(out, asked ? *asked : m_face);
    return f.rightEdge(QString::fromStdString(text), column * f.digit) / out.area.width();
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
    if (m_printouts == 0) {
        const PrintoutEnd end = finishFile();
        if (!end.ok())
            throw PrinterError(end.failure);
    }
}

void HostPrinter::printImage(const Canvas &image)
{
    endDoc();
    Output &out = document();
    // The whole drawing, as large as the page's width or height allows.
    const double scale = std::min(out.area.width() / std::max(1.0, image.width()),
                                  out.area.height() / std::max(1.0, image.height()));
    paintCanvas(out.painter, image, scale);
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

#include "platform/Printer.h"

#include "draw/CanvasPainter.h"
#include "platform/FormKit.h"
#include "platform/NativeName.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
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

// Through the windows' substitution table, so that a printout has the faces, and the widths,
// the screen has.
QFont fontOf(const PrintFace &face)
{
    return formFont(QString::fromStdString(face.name), face.points, face.bold);
}

// What of a line shows: blanks at its end draw nothing and take no room.
QString shown(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// How far across a line drawn from x reaches: from its start, or its first character's ink
// where that lies further left, to its last character's ink or advance.
std::pair<double, double> lineSpan(const QFontMetricsF &fm, const QString &text, double x)
{
    const QString ink = shown(text);
    double left = 0, right = fm.horizontalAdvance(ink);
    if (!ink.isEmpty()) {
        const QRectF box = fm.boundingRect(ink);
        left = std::min(left, box.left());
        right = std::max(right, box.right());
    }
    return {x + left, x + right};
}

} // namespace

struct HostPrinter::Output
{
    std::unique_ptr<QPrinter> printer;   // a job on the system's printer
    std::unique_ptr<PendingFile> file;   // or the printout's PDF file, there only once committed
    QBuffer bytes;                       // the PDF as it is made, written out whole at the end
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;                    // ends before the device and the file go
    int sheet = 0;                       // sheets begun before the current one
    std::string where;

    QPagedPaintDevice &device() { return printer ? static_cast<QPagedPaintDevice &>(*printer) : *pdf; }
    QRectF page() { return device().pageLayout().paintRectPixels(device().logicalDpiY()); }
};

// A text line waiting for its sheet's layout, measured on the device in device pixels: its
// font's ascent and descent, its characters' ink above and below the baseline (none for a line
// of blanks) and its reach across.
struct HostPrinter::PendingLine
{
    std::string text;
    PrintFace face;
    double x = 0;
    double ascent = 0, descent = 0;
    bool inked = false;
    double inkAbove = 0, inkBelow = 0;
    std::pair<double, double> span;
};

HostPrinter::HostPrinter(std::function<std::string()> folder) : m_folder(std::move(folder)) {}

HostPrinter::~HostPrinter()
{
    drop();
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

void HostPrinter::beginPrintout()
{
    ++m_printouts;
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
    if (!failure.empty()) {
        drop();
        return {sent ? failure : std::string(), {}};
    }
    return finishFile();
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
        if (!qtCanReach(folder))
            fail("no printer is set up, and the printout cannot be written to the folder " + folder +
                 ", whose name is not valid UTF-8");
        // The first free number, so a printout never overwrites another file.
        const QDir dir(QString::fromStdString(folder));
        QString path;
        for (int n = 1;; ++n) {
            path = dir.absoluteFilePath(QStringLiteral("ZOVEK-print-%1.pdf").arg(n));
            if (!QFileInfo::exists(path))
                break;
        }
        out.where = path.toStdString();
        // The file is begun at once, so that a folder that takes none fails before any page is
        // made; the pages gather in memory and reach the file whole, each write checked, once
        // the printout ends. A buffered file would take a failed last write for success.
        out.file = std::make_unique<PendingFile>(QFile::encodeName(path).toStdString());
        if (const FileFault fault = out.file->begin())
            fail(cannotWrite(out.where, fault.reason));
        out.bytes.open(QIODevice::WriteOnly);
        out.pdf = std::make_unique<QPdfWriter>(&out.bytes);
        out.pdf->setResolution(1200);
        const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        out.pdf->setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                           QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                           QPageLayout::Millimeter));
        if (!out.painter.begin(out.pdf.get()))
            fail(cannotWrite(out.where, {}));
    }
    const QRectF page = out.page();
    m_printableWidth = page.width();
    m_printableHeight = page.height();
    m_drawn.clear();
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

void HostPrinter::pageBreak(Output &out)
{
    if (!out.device().newPage())
        fail(out.printer ? "the " + out.where + " did not take the next page" : cannotWrite(out.where, {}));
    ++out.sheet;
}

// Draws the sheet's gathered lines. Where the fonts' own spacing would run past the sheet's
// foot, every step from one baseline to the next is shortened in the same proportion, but no
// further than keeps a device dot between one line's ink and the ink of the next line that has
// any. Lines that cannot be kept apart so go at the fonts' spacing onto as many sheets as they
// need.
void HostPrinter::layOut(Output &out)
{
    const std::vector<PendingLine> lines = std::exchange(m_pending, {});
    if (lines.empty())
        return;
    const auto step = [&](size_t i) { return lines[i - 1].descent + lines[i].ascent; };
    // The fonts' spacing from the first baseline to the last, and the least part of it that
    // keeps the ink apart.
    double natural = 0, closest = 0;
    std::optional<size_t> inked;  // the last line so far that has ink
    double sinceInked = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            natural += step(i);
            sinceInked += step(i);
        }
        if (!lines[i].inked)
            continue;
        if (inked)
            closest = std::max(closest, (lines[*inked].inkBelow + 1 + lines[i].inkAbove) / sinceInked);
        inked = i;
        sinceInked = 0;
    }
    const double height = out.page().height();
    const double head = std::max(lines.front().ascent, lines.front().inkAbove);
    const double foot = std::max(lines.back().descent, lines.back().inkBelow);
    // A device pixel to spare, so that rounding never puts the last line's ink past the foot.
    const double room = height - head - foot - 1;
    const double scale = natural > 0 ? std::min(1.0, room / natural) : 1.0;

    const auto draw = [&](const PendingLine &line, double baseline) {
        out.painter.setFont(fontOf(line.face));
        out.painter.drawText(QPointF(line.x, baseline), QString::fromStdString(line.text));
        m_drawn.push_back({line.text, out.sheet, line.face.points, baseline, line.descent, line.span.first,
                           baseline - line.inkAbove, line.span.second, baseline + line.inkBelow});
    };
    if (room >= natural || (scale > 0 && scale >= closest)) {
        double baseline = head;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                baseline += scale * step(i);
            draw(lines[i], baseline);
        }
        return;
    }
    double top = 0;
    for (const PendingLine &line : lines) {
        const double lineHeight = line.ascent + line.descent;
        if (top > 0 && top + lineHeight > height) {
            pageBreak(out);
            top = 0;
        }
        draw(line, top + line.ascent);
        top += lineHeight;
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
    FileFault fault;
    if (!out.painter.end())
        failure = cannotWrite(out.where, {});
    else if ((fault = out.file->commit(std::string_view(out.bytes.data().constData(), size_t(out.bytes.data().size())))))
        failure = cannotWrite(out.where, fault.reason);
    else if (!QFileInfo::exists(QString::fromStdString(out.where)))
        failure = "the file " + out.where + " is not there after writing";
    const std::string where = out.where;
    drop();
    if (!failure.empty())
        return {failure, {}};
    m_lastJob = where;
    return {{}, where};
}

// The line waits for the end of its sheet, when the sheet's lines are laid out together.
void HostPrinter::printLine(const std::string &text, int column)
{
    Output &out = document();
    PendingLine line;
    line.text = text;
    line.face = m_face;
    const QFontMetricsF fm(fontOf(line.face), &out.device());
    const QString qtext = QString::fromStdString(text);
    line.x = column * fm.horizontalAdvance(QLatin1Char('0'));
    line.ascent = fm.ascent();
    line.descent = fm.descent();
    if (const QString ink = shown(qtext); !ink.isEmpty()) {
        const QRectF box = fm.tightBoundingRect(ink);
        if (!box.isEmpty()) {
            line.inked = true;
            line.inkAbove = -box.top();
            line.inkBelow = box.bottom();
        }
    }
    line.span = lineSpan(fm, qtext, line.x);
    m_pending.push_back(std::move(line));
}

double HostPrinter::reach(const std::string &text, int column, const std::optional<PrintFace> &face)
{
    Output &out = measuring();
    const QFontMetricsF fm(fontOf(face ? *face : m_face), &out.device());
    const double x = column * fm.horizontalAdvance(QLatin1Char('0'));
    return lineSpan(fm, QString::fromStdString(text), x).second / out.page().width();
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
    const QRectF page = out.page();
    // The whole drawing, as large as the page's width or height allows.
    const double scale = std::min(page.width() / std::max(1.0, image.width()),
                                  page.height() / std::max(1.0, image.height()));
    paintCanvas(out.painter, image, scale);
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
    const QRectF page = out.page();
    // The window's size on paper as on a 96-dpi screen, shrunk only when the page is smaller.
    const double natural = out.device().logicalDpiX() / 96.0;
    const double scale = std::min({natural, page.width() / image.width, page.height() / image.height});
    out.painter.drawImage(QRectF(0, 0, image.width * scale, image.height * scale), picture);
    endDoc();
}

} // namespace zovek

#include "RecordingPrinter.h"

#include <cmath>

#include <algorithm>
#include <charconv>

namespace zovek {

RecordingPrinter::Page &RecordingPrinter::page()
{
    if (!m_open) {
        m_current = Job{};
        m_current.pages.emplace_back();
        m_open = true;
    }
    return m_current.pages.back();
}

bool RecordingPrinter::setFontName(const std::string &name)
{
    fontRequests.push_back("name " + name);
    if (m_refusedNames.count(name))
        return false;
    m_fontName = name;
    return true;
}

bool RecordingPrinter::setFontSize(double points)
{
    char digits[64];
    // As "%f" writes it, with a point whatever the locale.
    char *end = std::to_chars(digits, digits + sizeof digits, points, std::chars_format::fixed, 6).ptr;
    fontRequests.push_back("size " + std::string(digits, size_t(end - digits)));
    if (m_refusedSizes.count(points))
        return false;
    m_fontSize = points;
    return true;
}

bool RecordingPrinter::setFontBold(bool bold)
{
    fontRequests.push_back(std::string("bold ") + (bold ? "1" : "0"));
    if (bold && m_refuseBold)
        return false;
    m_bold = bold;
    return true;
}

void RecordingPrinter::printLine(const std::string &text, int column)
{
    if (failAfterLines >= 0 && m_linesPrinted++ >= failAfterLines && failures != 0) {
        if (failures > 0)
            --failures;
        throw PrinterError("the printer stopped");
    }
    page().lines.push_back(Line{text, column, m_fontName, m_fontSize, m_bold, m_pageScale});
}

double RecordingPrinter::reach(const std::string &text, int column, const std::optional<PrintFace> &face)
{
    measuredBytes += text.size();
    if (printableWidth <= 0)
        return 0;
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < end; ++i)
        characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    double points = face ? face->points : m_fontSize * m_pageScale;
    if (hintedWidths)
        points = std::ceil(points);
    return double(std::size_t(std::max(column, 0)) + characters) * 0.6 * points / printableWidth;
}

double RecordingPrinter::pageLines(std::int64_t lines)
{
    // A page told again of its lines keeps the last count.
    if (m_pageAnnounced)
        pagesPlanned.back() = lines;
    else
        pagesPlanned.push_back(lines);
    m_pageAnnounced = true;
    m_pageScale = sheetLines > 0 && double(lines) > sheetLines ? sheetLines / double(lines) : 1;
    return m_pageScale;
}

void RecordingPrinter::newPage()
{
    page();
    m_current.pages.emplace_back();
    m_pageScale = 1;
    m_pageAnnounced = false;
}

void RecordingPrinter::endDoc()
{
    m_pageScale = 1;
    m_pageAnnounced = false;
    if (!m_open)
        return;
    m_jobs.push_back(std::move(m_current));
    m_current = Job{};
    m_open = false;
}

void RecordingPrinter::printImage(const Canvas &image)
{
    if (failImages)
        throw PrinterError("the printer stopped");
    endDoc();
    page().images.push_back(image);
    endDoc();
}

void RecordingPrinter::printWindowImage(const WindowImage &image)
{
    if (failImages)
        throw PrinterError("the printer stopped");
    endDoc();
    page().windowImages.push_back(image);
    endDoc();
}

void RecordingPrinter::beginPrintout(const std::string &of)
{
    printoutsOf.push_back(of);
    ++m_printoutsOpen;
}

PrintoutEnd RecordingPrinter::endPrintout(bool sent)
{
    --m_printoutsOpen;
    m_printouts.push_back(sent);
    // A broken-off printout's open job is dropped, as the host printer drops it.
    if (!sent && m_printoutsOpen == 0) {
        m_current = Job{};
        m_open = false;
    }
    if (!sent)
        return {};
    if (!failPrintoutEnd.empty())
        return {failPrintoutEnd, {}, printoutsToFile};
    return {{}, printoutFile, printoutsToFile};
}

} // namespace zovek

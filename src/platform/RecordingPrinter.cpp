/*
 * Records a printer's requests instead of printing: lines with the font then in force, grouped
 * into pages and jobs. Test switches make fonts, lines or window images throw PrinterError.
 */
#include "platform/RecordingPrinter.h"

#include <algorithm>

namespace zovek {

RecordingPrinter::Page &RecordingPrinter::page()
{
    // The first call after endDoc opens a new job with one page, so a line printed with no job
    // open still lands somewhere.
    if (!m_open) {
        m_current = Job{};
        m_current.pages.emplace_back();
        m_open = true;
    }
    return m_current.pages.back();
}

void RecordingPrinter::setFontName(const std::string &name)
{
    fontRequests.push_back("name " + name);
    if (std::find(rejectedFonts.begin(), rejectedFonts.end(), name) != rejectedFonts.end())
        throw PrinterError("the printer has no font " + name);
    m_fontName = name;
}

void RecordingPrinter::setFontSize(double points)
{
    fontRequests.push_back("size " + std::to_string(points));
    if (rejectSizes)
        throw PrinterError("the printer refuses the font size");
    m_fontSize = points;
}

void RecordingPrinter::setFontBold(bool bold)
{
    fontRequests.push_back(std::string("bold ") + (bold ? "1" : "0"));
    if (rejectBold)
        throw PrinterError("the printer refuses bold");
    m_bold = bold;
}

void RecordingPrinter::printLine(const std::string &text, int column)
{
    // A negative limit never fails. With 2, the first two lines print and the third throws.
    if (failAfterLines >= 0 && m_linesPrinted++ >= failAfterLines)
        throw PrinterError("the printer stopped");
    page().lines.push_back(Line{text, column, m_fontName, m_fontSize, m_bold});
}

void RecordingPrinter::newPage()
{
    page();
    m_current.pages.emplace_back();
}

void RecordingPrinter::endDoc()
{
    // With no job open nothing is recorded, so repeated ends add no empty jobs.
    if (!m_open)
        return;
    m_jobs.push_back(std::move(m_current));
    m_current = Job{};
    m_open = false;
}

void RecordingPrinter::printImage(const Canvas &image)
{
    // Closing the open text job first makes the image a job of its own.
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

} // namespace zovek

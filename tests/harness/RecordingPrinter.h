#pragma once

#include "draw/Canvas.h"
#include "platform/core/Printer.h"

#include <QStringList>

#include <set>
#include <string>
#include <vector>

namespace zovek {

// Keeps every job for tests: pages of text lines with their font, and printed images.
class RecordingPrinter : public Printer
{
public:
    struct Line
    {
        std::string text;
        int column = 0;
        std::string fontName;
        double fontSize = 0;
        bool bold = false;
        double scale = 1;  // the part of its size the line's page is drawn in
    };
    struct Page
    {
        std::vector<Line> lines;
        std::vector<Canvas> images;
        std::vector<WindowImage> windowImages;
    };
    struct Job
    {
        std::vector<Page> pages;
    };

    bool setFontName(const std::string &name) override;
    bool setFontSize(double points) override;
    bool setFontBold(bool bold) override;
    void printLine(const std::string &text, int column = 0) override;
    double reach(const std::string &text, int column, const std::optional<PrintFace> &face) override;
    double pageLines(std::int64_t lines) override;
    void newPage() override;
    void endDoc() override;
    void printImage(const Canvas &image) override;
    void printWindowImage(const WindowImage &image) override;
    void beginPrintout(const std::string &of) override;
    PrintoutEnd endPrintout(bool sent) override;

    // Breakdowns a test can ask for; each throws PrinterError when it happens.
    int failAfterLines = -1; // the printer breaks down at this line of the run (0 = the first)
    int failures = -1;       // how often it breaks down from then on (-1: at every line)
    bool failImages = false;  // a drawing or a window's image does not go out
    // What ending a sent printout answers: why it failed (a file the printer could not complete),
    // else the file it went to (none: a printer took it).
    std::string failPrintoutEnd;
    std::string printoutFile;
    bool printoutsToFile = false;  // as a system without a printer: printouts were to be files
    // The points across a page's printable area (0: no edge, every line fits). Every face is
    // taken as fixed-pitch, a character or a column 0.6 of its size wide.
    double printableWidth = 0;
    // Widths as a hinted face has them: a character as wide as at the next whole point size up,
    // so that widths do not shrink in step with the size.
    bool hintedWidths = false;
    // The lines a sheet holds at the font's size (0: any number); a page of more is drawn smaller
    // in proportion, and reach() in the font in use answers at that size until the page ends.
    double sheetLines = 0;
    // The files the printouts printed, as each began (empty where none was named).
    std::vector<std::string> printoutsOf;
    // The line counts the pages were announced with, in order: the last one of each page.
    std::vector<std::int64_t> pagesPlanned;
    // The bytes of text measured by reach() so far.
    std::size_t measuredBytes = 0;
    // Every font setting asked for, in order ("name X", "size 10.000000", "bold 1"), refused ones too.
    std::vector<std::string> fontRequests;

    // Finished jobs, oldest first; a job still open is not among them.
    const std::vector<Job> &jobs() const { return m_jobs; }
    bool jobOpen() const { return m_open; }
    // Printouts ended so far, each with whether the caller had sent it whole, and those still open.
    const std::vector<bool> &printouts() const { return m_printouts; }
    int printoutsOpen() const { return m_printoutsOpen; }

    // A printer without these: the setting is refused and the font stays as it was.
    void refuseFontName(const std::string &name) { m_refusedNames.insert(name); }
    void refuseFontSize(double points) { m_refusedSizes.insert(points); }
    void refuseBold() { m_refuseBold = true; }

private:
    Page &page();

    std::vector<Job> m_jobs;
    std::vector<bool> m_printouts;
    int m_printoutsOpen = 0;
    Job m_current;
    bool m_open = false;
    std::string m_fontName = "Courier New";
    double m_fontSize = 10;
    bool m_bold = false;
    double m_pageScale = 1;
    bool m_pageAnnounced = false;
    int m_linesPrinted = 0;
    std::set<std::string> m_refusedNames;
    std::set<double> m_refusedSizes;
    bool m_refuseBold = false;
};

// The text of each line of a printed page, in order.
inline QStringList pageTexts(const RecordingPrinter::Page &page)
{
    QStringList out;
    for (const auto &line : page.lines)
        out << QString::fromStdString(line.text);
    return out;
}

} // namespace zovek

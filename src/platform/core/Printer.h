#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zovek {

class Canvas;

// A printer that cannot do what it is asked (a font it rejects, a job it cannot start or
// finish) throws this; the callers that must survive it catch it.
struct PrinterError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A font as a printer sets it: face, size and weight.
struct PrintFace
{
    std::string name;
    double points = 10;
    bool bold = false;
    bool operator==(const PrintFace &) const = default;
};

// A window's image as grabbed from the screen: pixels in rows, 0xAARRGGBB, at 15 twips a pixel.
struct WindowImage
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// How a printout ended: why it failed, or the file it went to (empty when it went to a printer
// or sent nothing).
struct PrintoutEnd
{
    std::string failure;
    std::string file;
    // No printer was there: the printout was to be a file in the data folder.
    bool toFile = false;
    // What the user should know of a file that was written: what it left besides, or that its
    // folder could not be brought to the disk; each sentence on a line of its own.
    std::string note = {};
    bool ok() const { return failure.empty(); }
};

// The printer as the windows use it: a font, text lines at a print column, page and
// document ends, and a window's image. Text and pages make one document, ended by endDoc.
// What one command of the user sends is a printout of one or more documents (see Printout);
// a document sent outside any printout is a printout of its own.
class Printer
{
public:
    virtual ~Printer() = default;

    // Font settings; each returns false when the printer refuses it and keeps its font.
    virtual bool setFontName(const std::string &name) = 0;
    virtual bool setFontSize(double points) = 0;
    virtual bool setFontBold(bool bold) = 0;
    // One line of text (UTF-8) starting at a print column (0 is the left margin; a column
    // is the width of one character of the current font).
    virtual void printLine(const std::string &text, int column = 0) = 0;
    // How far a line would reach across the page's printable width, from 0 at the left margin
    // to 1 at the right one (beyond 1 it is lost at the paper's edge): the text at a print
    // column in `face`, or in the font in use when there is none. Blanks at its end count for
    // nothing, as they show nothing.
    virtual double reach(const std::string &text, int column, const std::optional<PrintFace> &face) = 0;
    // The page begun will hold `lines` lines in all (blank ones and headers too), most of them in
    // the font in use. A printer that sets a long page smaller to keep it on one sheet answers the
    // part of the font's size it draws the page in at most, and until the page ends measures
    // reach() in the font in use at that size; one that does not answers 1.
    virtual double pageLines(std::int64_t lines) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    // A window's image as a document of its own: the whole drawing on one page.
    virtual void printImage(const Canvas &image) = 0;
    // A window's grabbed image as a document of its own, at its size on the screen.
    virtual void printWindowImage(const WindowImage &image) = 0;

    // The printout begins; printouts begun inside it belong to it. `of` names the file whose
    // contents it prints, where there is one: a printout that becomes a file is open to no more
    // users than that file.
    virtual void beginPrintout(const std::string &of) = 0;
    // The printout begun last ends. When `sent`, the printer finishes what it gathered and
    // answers where it went or why it could not. When not (the caller's printing failed),
    // what was gathered is dropped.
    virtual PrintoutEnd endPrintout(bool sent) = 0;
};

// One printout as a scope: it begins with the scope and ends at end(), or is dropped when the
// scope is left before. The first failure met on the way is the printout's.
class Printout
{
public:
    explicit Printout(Printer &printer, const std::string &of = {}) : m_printer(printer) { m_printer.beginPrintout(of); }
    ~Printout()
    {
        if (!m_ended)
            m_printer.endPrintout(false);
    }
    Printout(const Printout &) = delete;
    Printout &operator=(const Printout &) = delete;

    // Runs one step of the printout, unless an earlier one failed; a PrinterError is kept.
    template <class Step> void send(Step &&step)
    {
        if (!m_failure.empty())
            return;
        try {
            step();
        } catch (const PrinterError &e) {
            fail(e.what());
        }
    }
    // The printout failed for `reason` (nothing when it is empty).
    void fail(const std::string &reason)
    {
        if (m_failure.empty())
            m_failure = reason;
    }
    // Ends the printout: where it went, or why it failed (the first failure met, or the
    // printer's own in finishing it).
    PrintoutEnd end()
    {
        m_ended = true;
        PrintoutEnd end = m_printer.endPrintout(m_failure.empty());
        if (!m_failure.empty()) {
            end.failure = m_failure;
            end.file.clear();
        }
        return end;
    }

private:
    Printer &m_printer;
    std::string m_failure;
    bool m_ended = false;
};

} // namespace zovek

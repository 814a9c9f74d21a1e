#pragma once

#include "draw/Canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zovek {

// A printer that cannot do what it is asked (a font it rejects, a job it cannot start or
// finish) throws this; the callers that must survive it catch it.
struct PrinterError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A window's image as grabbed from the screen: pixels in rows, 0xAARRGGBB, at 15 twips a pixel.
struct WindowImage
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// The printer as the windows use it: a font, text lines at a print column, page and
// document ends, and a window's image. Text and pages make one job, ended by endDoc.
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
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    // A window's image as a job of its own: the whole drawing on one page.
    virtual void printImage(const Canvas &image) = 0;
    // A window's grabbed image as a job of its own, at its size on the screen.
    virtual void printWindowImage(const WindowImage &image) = 0;
};

// Prints on the system's default printer when there is one; otherwise writes each job as a
// PDF file in the folder `folder()` names at the moment the job starts, with a name no earlier
// job used, and tells `where` the file went once the job is done.
class HostPrinter : public Printer
{
public:
    HostPrinter(std::function<std::string()> folder, std::function<void(const std::string &)> where);
    ~HostPrinter() override;

    bool setFontName(const std::string &name) override;
    bool setFontSize(double points) override;
    bool setFontBold(bool bold) override;
    void printLine(const std::string &text, int column = 0) override;
    void newPage() override;
    void endDoc() override;
    void printImage(const Canvas &image) override;
    void printWindowImage(const WindowImage &image) override;

    // Where the last finished job went: a PDF file's path or the printer's name.
    const std::string &lastJob() const { return m_lastJob; }

private:
    struct Job;
    void beginJob();

    std::function<std::string()> m_folder;
    std::function<void(const std::string &)> m_where;
    std::unique_ptr<Job> m_job;
    std::string m_fontName = "Courier New";
    double m_fontSize = 10;
    bool m_bold = false;
    std::string m_lastJob;
};

} // namespace zovek

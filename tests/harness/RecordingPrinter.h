#pragma once

#include "platform/Printer.h"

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
    };
    struct Page
    {
        std::vector<Line> lines;
        std::vector<Canvas> images;
    };
    struct Job
    {
        std::vector<Page> pages;
    };

    void setFontName(const std::string &name) override { m_fontName = name; }
    void setFontSize(double points) override { m_fontSize = points; }
    void setFontBold(bool bold) override { m_bold = bold; }
    void printLine(const std::string &text, int column = 0) override;
    void newPage() override;
    void endDoc() override;
    void printImage(const Canvas &image) override;

    // Finished jobs, oldest first; a job still open is not among them.
    const std::vector<Job> &jobs() const { return m_jobs; }
    bool jobOpen() const { return m_open; }

private:
    Page &page();

    std::vector<Job> m_jobs;
    Job m_current;
    bool m_open = false;
    std::string m_fontName = "Courier New";
    double m_fontSize = 10;
    bool m_bold = false;
};

} // namespace zovek

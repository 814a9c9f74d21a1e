#pragma once

#include "platform/core/Printer.h"
#include "platform/core/SheetLayout.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QIODevice;
class QPageSize;
class QPainter;
class QPdfWriter;
class QSizeF;

namespace zovek {

struct SaveCalls;

// Prints on the system's default printer when there is one, each document as a job of its own.
// Otherwise each printout becomes one PDF file holding all its pages, in the folder `folder()`
// names when the printout starts; the file takes the first name ZOVEK-print-N.pdf that nothing
// there holds once it is whole and on the disk, so a printout never replaces a file or follows
// a link. The pages reach the file as they are made. A job that does not start, a page that does
// not go out or a file that is not written whole throws PrinterError (or ends the printout as
// failed) with the host's reason, and a failed printout leaves no file. The paper is the one the
// user's paper setting names. The text lines of a page go onto one sheet: where they would run
// past its foot they are set closer, evenly, as long as each line's ink stays clear of the ink
// above it, and then in a smaller size; only a page too long even for that goes on onto further
// sheets. A page announced with its lines is drawn no larger than the size that many lines need,
// which is the size its lines are measured in. So the lines are drawn when their document ends
// (or newPage), and a page that does not go out fails there. While a printout lasts the pointer
// shows that the program is busy.
class HostPrinter : public Printer
{
public:
    // Makes the PDF device that writes a printout to `out`; a test gives one that records what
    // is drawn on it.
    using PaperMaker = std::function<std::unique_ptr<QPdfWriter>(QIODevice &out)>;
    // Paints a recorded drawing as large as the room allows, from the painter's origin: the
    // drawing's own painter, which the printer does not know. Without one, printImage fails.
    using DrawingPainter = std::function<void(QPainter &, const Canvas &, const QSizeF &room)>;

    // `calls` are the system calls a printout's file is made with: the host's where none are
    // given; a test gives failing ones.
    explicit HostPrinter(std::function<std::string()> folder, PaperMaker paper = {}, DrawingPainter drawing = {},
                         const SaveCalls *calls = nullptr);
    ~HostPrinter() override;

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

    // Where the last finished job went: a PDF file's path or the printer's name.
    const std::string &lastJob() const { return m_lastJob; }

    // The least part of its size that a page's text shrinks to so as to stay on one sheet.
    static constexpr double kLeastTextScale = 0.3;
    // The most bytes of text lines held at once, waiting for their sheet to be laid out.
    std::size_t heldBytesPeak() const { return m_heldPeak; }

    // The paper printouts go on: the one the user's paper setting names (LC_ALL, else LC_PAPER,
    // else LANG), by its height and width in the system's locale data, or for a locale the system
    // lacks by its country's measuring system; A4 without any setting.
    static QPageSize paper();

private:
    struct Output;
    struct Face;
    struct PendingLine;
    struct OpenPrintout;
    struct SheetPlan
    {
        double scale = 1;
        SheetPlacement place;
    };
    // A page's lines are looked at for full sheets every so many lines, far more than a sheet holds.
    static constexpr std::size_t kSheetCheckLines = 4096;
    Output &document();
    Output &measuring();
    Face &face(Output &out, const PrintFace &face);
    void pageBreak(Output &out);
    void layOut(Output &out);
    SheetPlan planSheets(Output &out, const std::vector<PendingLine> &lines, double cutAt);
    void drawLines(Output &out, const std::vector<PendingLine> &lines, const SheetPlan &plan, std::size_t count);
    void sendFullSheets(Output &out);
    static PrintFace sized(const PrintFace &asked, double scale);
    [[noreturn]] void fail(const std::string &reason);
    void drop();
    bool failed() const;
    PrintoutEnd endPrintoutJob(bool sent);
    PrintoutEnd finishFile();

    std::function<std::string()> m_folder;
    PaperMaker m_paper;
    DrawingPainter m_drawing;
    const SaveCalls *m_calls;
    // The open job on the printer, or the printout's PDF file while the printout lasts.
    std::unique_ptr<Output> m_out;
    bool m_docOpen = false;
    // The printout while it lasts, with the printouts begun inside it.
    std::unique_ptr<OpenPrintout> m_printout;
    PrintFace m_face{"Courier New", 10, false};
    // The part of its size the page being filled is drawn in, as its lines were announced.
    double m_pageScale = 1;
    std::string m_lastJob;
    // The text lines of the sheet being filled, drawn once its document or sheet ends.
    std::vector<PendingLine> m_pending;
    std::size_t m_pendingBytes = 0, m_heldPeak = 0;
    // The page being filled has sent full sheets: it stands at the least size to its end.
    bool m_spilling = false;
};

} // namespace zovek

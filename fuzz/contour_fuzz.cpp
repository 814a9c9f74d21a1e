// Feeds arbitrary bytes to the contour view's reading, grid preparation, tracing and drawing,
// with the interval boxes typed by the fuzzer as well (see typed_answers.h; a typed CAN, 0x18,
// is Cancel): no input may crash, hang or read past the grid, fail without an error number (or
// give one without failing), or draw at a coordinate that is not finite.
#include "finite_canvas.h"
#include "plots/ContourViewer.h"
#include "typed_answers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Host : zovek::ContourViewerHost
{
    zovek::Canvas *canvas = nullptr;
    TypedAnswers *typed = nullptr;
    std::optional<std::string> askInterval(const std::string &preset) override
    {
        const std::optional<std::string_view> text = typed->next();
        if (!text)
            return preset;
        if (*text == "\x18")
            return std::nullopt;
        return std::string(*text);
    }
    void setNote(const std::string &) override {}
    // The print image adds the same note to whatever is drawn, so the first case of a run covers
    // it; a copy of every case's drawing would only slow the run.
    void caseDone() override
    {
        requireFinite(*canvas);
        static bool printed = false;
        if (!printed)
            zovek::contourPrintImage(*canvas, {{zovek::ContourViewer::kNote, 30, 30}});
        printed = true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One viewer and canvas for the whole run keep their storage, as one window does between
    // openings; each run starts afresh.
    static zovek::Canvas canvas;
    static Host host;
    static zovek::ContourViewer viewer(canvas, host);
    canvas.clear();
    TypedAnswers typed(std::string_view(reinterpret_cast<const char *>(data), size));
    host.canvas = &canvas;
    host.typed = &typed;
    const zovek::ContourOutcome out = viewer.runBytes(std::string(typed.file()));
    if ((out.end == zovek::ContourOutcome::End::Failed) != (out.error != 0))
        std::abort();
    requireFinite(canvas);  // what the last case drew before it ended
    return 0;
}

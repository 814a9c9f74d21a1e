// Feeds arbitrary bytes to the contour view's reading, grid preparation, tracing and drawing,
// with every interval box answered as proposed: no input may crash, hang or read past the grid,
// fail without an error number (or give one without failing), or draw at a coordinate that is
// not finite.
#include "finite_canvas.h"
#include "plots/ContourViewer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Host : zovek::ContourViewerHost
{
    zovek::Canvas *canvas = nullptr;
    bool printed = false;
    std::optional<std::string> askInterval(const std::string &preset) override { return preset; }
    void setNote(const std::string &) override {}
    // The print image adds the same note to whatever is drawn, so one per input covers it; a copy
    // of every case's drawing would only slow the run.
    void caseDone() override
    {
        requireFinite(*canvas);
        if (!printed)
            zovek::contourPrintImage(*canvas, {{zovek::ContourViewer::kNote, 30, 30}});
        printed = true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One canvas for the whole run keeps its record's storage, as one window does between cases.
    static zovek::Canvas canvas;
    canvas.clear();
    Host host;
    host.canvas = &canvas;
    zovek::ContourViewer viewer(canvas, host);
    const zovek::ContourOutcome out = viewer.runBytes(std::string(reinterpret_cast<const char *>(data), size));
    if ((out.end == zovek::ContourOutcome::End::Failed) != (out.error != 0))
        std::abort();
    requireFinite(canvas);  // what the last case drew before it ended
    return 0;
}

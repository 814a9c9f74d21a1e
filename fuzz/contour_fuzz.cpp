// Feeds arbitrary bytes to the contour view's reading, grid preparation, tracing and drawing,
// with every interval box answered as proposed: no input may crash, hang or read past the grid.
#include "plots/ContourViewer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Host : zovek::ContourViewerHost
{
    zovek::Canvas *canvas = nullptr;
    std::optional<std::string> askInterval(const std::string &preset) override { return preset; }
    void setNote(const std::string &) override {}
    void caseDone() override { zovek::contourPrintImage(*canvas, zovek::ContourViewer::kNote); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zovek::Canvas canvas;
    Host host;
    host.canvas = &canvas;
    zovek::ContourViewer viewer(canvas, host);
    viewer.runBytes(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}

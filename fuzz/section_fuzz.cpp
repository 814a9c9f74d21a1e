// Feeds arbitrary bytes to the section viewer's reading and drawing, with both axis dialogs
// answered as offered: no input may crash, hang or read past the section data.
#include "plots/SectionViewer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Host : zovek::SectionViewerHost
{
    void askXRange(double &, double &, const std::string &) override {}
    void askAxes(float &, float &, float &, float &, float &, float &, const std::string &) override {}
    void showViewer() override {}
    void plotDone() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zovek::Canvas canvas;
    Host host;
    zovek::SectionViewer viewer(canvas, host);
    viewer.runBytes(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}

// Feeds arbitrary bytes to the plan view's reading, geometry and drawing, with the range
// dialog answered as offered: no input may crash, hang or reach past the plan data.
#include "plots/PlanView.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Host : zovek::PlanViewHost
{
    void askRanges(zovek::PlanRangeAnswers &, const std::string &) override {}
    void refuse(const std::string &) override {}
    void showViewer() override {}
    bool plotDone() override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zovek::Canvas canvas;
    Host host;
    zovek::PlanView view(canvas, host);
    view.runBytes(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}

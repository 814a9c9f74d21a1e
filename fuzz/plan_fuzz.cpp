// Feeds arbitrary bytes to the plan view's reading, geometry and drawing, with the range
// dialog answered as offered: no input may crash, hang or reach past the plan data, end with
// an error number the view does not report, or draw at a coordinate that is not finite.
#include "finite_canvas.h"
#include "platform/core/RunError.h"
#include "plots/PlanView.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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
    const int error = view.runBytes(std::string(reinterpret_cast<const char *>(data), size));
    constexpr int kKnown[] = {zovek::NoError,         zovek::InvalidCall,    zovek::Overflow,
                              zovek::SubscriptOutOfRange, zovek::DivisionByZero, zovek::TypeMismatch,
                              zovek::InputPastEndOfFile};
    if (std::find(std::begin(kKnown), std::end(kKnown), error) == std::end(kKnown))
        std::abort();
    requireFinite(canvas);
    return 0;
}

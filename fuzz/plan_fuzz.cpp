// Feeds arbitrary bytes to the plan view's reading, geometry and drawing, with the range
// dialog's boxes typed by the fuzzer as well (see typed_answers.h): no input may crash, hang or
// reach past the plan data, end with an error number the view does not report, or draw at a
// coordinate that is not finite.
#include "finite_canvas.h"
#include "platform/core/NumberReading.h"
#include "platform/core/RunError.h"
#include "plots/NumberFormat.h"
#include "plots/PlanView.h"
#include "typed_answers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A box's text as the dialog reads it: its leading number as a 32-bit float, infinite beyond.
float boxValue(std::string_view text)
{
    const double v = zovek::readNumber(text, zovek::NumberSpan::AtStart).value;
    if (std::fabs(v) > std::numeric_limits<float>::max())
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(v);
}

struct Host : zovek::PlanViewHost
{
    TypedAnswers *typed = nullptr;
    // The dialog's boxes in their tab order; one that is not typed keeps its value. Answers
    // the dialog refuses are typed again, until the texts run out: then the person types back
    // what was offered.
    void askRanges(zovek::PlanRangeAnswers &v, const std::string &) override
    {
        const zovek::PlanRangeAnswers offered = v;
        for (;;) {
            bool typedAny = false;
            for (float *box : {&v.Xmin, &v.Xmax, &v.Ymax, &v.Xdiv, &v.Ydiv, &v.Ymin})
                if (const std::optional<std::string_view> text = typed->next()) {
                    *box = boxValue(*text);
                    typedAny = true;
                }
            if (zovek::checkPlanAnswers(v).empty())
                return;
            if (!typedAny) {
                v = offered;
                return;
            }
        }
    }
    void refuse(const std::string &) override {}
    void showViewer() override {}
    bool plotDone() override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zovek::Canvas canvas;
    TypedAnswers typed(std::string_view(reinterpret_cast<const char *>(data), size));
    Host host;
    host.typed = &typed;
    zovek::PlanView view(canvas, host);
    const int error = view.runBytes(std::string(typed.file()));
    constexpr int kKnown[] = {zovek::NoError,         zovek::InvalidCall,    zovek::Overflow,
                              zovek::SubscriptOutOfRange, zovek::DivisionByZero, zovek::TypeMismatch,
                              zovek::InputPastEndOfFile};
    if (std::find(std::begin(kKnown), std::end(kKnown), error) == std::end(kKnown))
        std::abort();
    requireFinite(canvas);
    return 0;
}

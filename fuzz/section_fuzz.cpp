// The section viewer's reading and drawing, with its axis boxes typed by the fuzzer as well
// (see typed_answers.h). A box without a text keeps the offered value, read back from its shown
// text as the dialog does. No input may crash, hang or read past the section data.
#include "platform/core/NumberReading.h"
#include "plots/NumberFormat.h"
#include "plots/SectionViewer.h"
#include "typed_answers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct TypingHost : zovek::SectionViewerHost
{
    TypedAnswers *typed = nullptr;

    template <class T>
    void box(T &value, int digits, double most = HUGE_VAL)
    {
        const std::optional<std::string_view> text = typed->next();
        const std::string shown = text ? std::string(*text) : zovek::plainNumberText(double(value), digits);
        const double typedValue = zovek::readNumber(shown, zovek::NumberSpan::AtStart).value;
        value = T(typedValue > most ? most : typedValue);
    }
    void askXRange(double &xmi, double &xma, const std::string &) override
    {
        box(xmi, 15);
        box(xma, 15);
    }
    void askAxes(float &xmin, float &xmax, float &ymin, float &ymax, float &xdiv, float &ydiv,
                 const std::string &) override
    {
        for (float *v : {&xmin, &xmax, &ymin, &ymax})
            box(*v, 7);
        box(xdiv, 7, kMostDivisions);
        box(ydiv, 7, kMostDivisions);
    }
    void showViewer() override {}

    // The fuzzer's budget of work for one input, so that it runs about a thousand inputs a
    // second under the sanitizers (an item costs about a microsecond there): the division boxes
    // answer at most 200 (each division is a tick and a label, and up to the 16-bit limit they
    // only repeat the same drawing), and the viewer is closed, as a person may close it, once the
    // plots drawn hold 5,000 items. A file of ordinary plots shows several of them within that.
    static constexpr double kMostDivisions = 200;
    static constexpr std::size_t kDrawnLimit = 5'000;
    const zovek::Canvas *canvas = nullptr;
    std::size_t drawn = 0;
    void plotDone() override { drawn += canvas->items().size(); }
    bool ended() const override { return drawn > kDrawnLimit; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TypedAnswers typed(std::string_view(reinterpret_cast<const char *>(data), size));
    // One viewer for the whole run: each run starts it afresh, as each opening of the window does.
    static TypingHost host;
    static zovek::Canvas canvas;
    static zovek::SectionViewer viewer(canvas, host);
    host.typed = &typed;
    host.canvas = &canvas;
    host.drawn = 0;
    viewer.runBytes(std::string(typed.file()));
    return 0;
}

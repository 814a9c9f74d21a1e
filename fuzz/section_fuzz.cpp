// The section viewer's reading and drawing, with its axis boxes typed by the fuzzer as well:
// the input is the section file, optionally followed by a record separator (0x1E) and the typed
// box texts separated by unit separators (0x1F). A box without a text keeps the offered value,
// read back from its shown text as the dialog does. No input may crash, hang or read past the
// section data.
#include "plots/NumberFormat.h"
#include "plots/SectionViewer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TypingHost : zovek::SectionViewerHost
{
    std::vector<std::string_view> typed;
    std::size_t next = 0;

    template <class T>
    void box(T &value, int digits)
    {
        const std::string shown =
            next < typed.size() ? std::string(typed[next]) : zovek::plainNumberText(double(value), digits);
        ++next;
        value = T(zovek::leadingNumber(shown));
    }
    void askXRange(double &xmi, double &xma, const std::string &) override
    {
        box(xmi, 15);
        box(xma, 15);
    }
    void askAxes(float &xmin, float &xmax, float &ymin, float &ymax, float &xdiv, float &ydiv,
                 const std::string &) override
    {
        for (float *v : {&xmin, &xmax, &ymin, &ymax, &xdiv, &ydiv})
            box(*v, 7);
    }
    void showViewer() override {}
    // A person answers the print question after every plot; the fuzzer runs all of a file's plots
    // at once. A 64 KB file holds over a thousand circles, each drawn with up to 32767 typed
    // divisions a side (about 0.2 million items), which would pass the hang limit by minutes. So
    // once the plots drawn hold about a second's worth of items, the host closes the viewer, as a
    // person would; a file of ordinary plots never comes near it.
    static constexpr std::size_t kDrawnLimit = 1'000'000;
    const zovek::Canvas *canvas = nullptr;
    std::size_t drawn = 0;
    void plotDone() override { drawn += canvas->items().size(); }
    bool ended() const override { return drawn > kDrawnLimit; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = input.rfind('\x1e');
    // One viewer for the whole run: each run starts it afresh, as each opening of the window does.
    static TypingHost host;
    static zovek::Canvas canvas;
    static zovek::SectionViewer viewer(canvas, host);
    host.canvas = &canvas;
    host.typed.clear();
    host.next = 0;
    host.drawn = 0;
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 1);
        for (;;) {
            const std::size_t end = rest.find('\x1f');
            host.typed.push_back(rest.substr(0, end));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }
    viewer.runBytes(std::string(input.substr(0, split)));
    return 0;
}

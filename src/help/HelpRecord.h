#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zovek {

// A rectangle in twips in the client area of a window.
struct TwipsRect
{
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect &) const = default;
};

// A font as the content names it; the window maps the family to an installed one.
struct FontSpec
{
    std::string family;
    double points = 0;
    bool bold = false;
    bool operator==(const FontSpec &) const = default;
};

// One picture of a window, drawn from an SVG file of its folder.
struct FigureSpec
{
    std::string file;
    TwipsRect rect;
};

// One label laid over the figure.
struct OverlayCaption
{
    std::string name;
    std::string text;
    std::string siText; // empty: the label keeps its text whatever the unit system
    std::string color;
    FontSpec font;
    TwipsRect rect;
    std::string align = "left";
};

// Everything that makes one help, manual or example window what it is: read from its folder's
// window.txt, text.txt and captions.tsv.
struct HelpRecord
{
    // Figure: Print Text, Print Figure and Exit; Text: Print and Exit; Chart: a figure with its
    // labels and no text box, Print Figure (the window as it stands) and Exit.
    enum class Variant { Figure, Text, Chart };
    // Which paging the text's printout follows: the help topics' or the input help's (whose
    // later pages are headed by the window caption).
    enum class TextPrinting { Help, Input };

    std::string caption;
    std::string title;
    int width = 9700, height = 6450, shift = -200;
    std::optional<int> threshold = 6000; // nullopt: the text box's height is fitted at every size
    int allowance = 0;
    int widthAllowance = 200;
    std::optional<int> printHeight;
    Variant variant = Variant::Figure;
    TextPrinting textPrinting = TextPrinting::Help;
    std::string menuPrintText = "Print&Text", menuPrintFigure = "Print&Figure", menuPrint = "&Print",
                menuExit = "E&xit";
    TwipsRect titleRect{120, 0, 9255, 375};
    TwipsRect textRect{120, 480, 9375, 3000};
    FontSpec titleFont{"MS Sans Serif", 12, true};
    std::string titleColor = "#000000", titleBackground = "window", titleAlign = "left";
    FontSpec textFont{"Courier New", 9.6, true};
    bool editable = false;
    std::optional<int> textWidth;
    std::string background = "white";
    std::vector<FigureSpec> figures;
    bool figureAsBackground = false;
    // The HelpTopic the window stores just before it prints its text.
    std::optional<int> helpTopic;
    std::string section;
    // Shipped data files that the text quotes line for line.
    std::vector<std::string> listings;
    // The order in which the resize fits the text box; a failing step ends it. Windows without a
    // threshold fit the width first, the others the height.
    bool widthFirst = false;

    std::string text; // exactly as the file holds it, CR LF and all
    std::vector<OverlayCaption> captions;
};

// Reads window.txt into record; on a malformed line returns false and says why in error.
bool parseWindowFile(std::string_view bytes, HelpRecord &record, std::string &error);
// Reads captions.tsv (header line first).
bool parseCaptionsFile(std::string_view bytes, std::vector<OverlayCaption> &captions, std::string &error);

} // namespace zovek

/*
 * Reads a help window's folder files into a HelpRecord and its overlay captions. parseWindowFile
 * treats each line as key=value and looks the key up in a map of reader lambdas, each of which
 * writes one record field. The small helpers above it split lines, trim blanks and tabs, and read
 * ints, doubles, 0/1 flags, rectangles, fonts, colours and alignments; each returns false instead
 * of throwing. parseCaptionsFile reads a tab-separated table under a fixed header. Both stop at
 * the first bad line and name its 1-based number in error; fields no line sets keep the values
 * they held before the call.
 */
#include "HelpRecord.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>

namespace zovek {

namespace {

// Splits at LF and drops one trailing CR, so CR LF and LF files give the same lines. "a\r\nb\n"
// gives {"a","b"}: the loop ends once bytes is empty, so there is no empty last line. Empty input
// gives no lines. The views point into bytes, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos)
            break;
        bytes.remove_prefix(lf + 1);
    }
    return lines;
}

// Only spaces and tabs are removed; a CR or other whitespace stays.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Always yields at least one part and keeps empty ones: "1,,2" gives {"1","","2"}, and "" gives
// {""}.
std::vector<std::string_view> split(std::string_view s, char sep)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        s.remove_prefix(at + 1);
    }
}

// from_chars rejects a leading '+', so one is dropped first. The whole trimmed text must be
// consumed, so "" and "12px" both fail. For "12px", out already holds 12 when false comes back.
bool readInt(std::string_view s, int &out)
{
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// No '+' is stripped here, so "+9.6" fails while "9.6" and "-1e3" pass.
bool readDouble(std::string_view s, double &out)
{
    s = trimmed(s);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Only the exact text "1" or "0" is accepted; on anything else out is left as it was.
bool readFlag(std::string_view s, bool &out)
{
    s = trimmed(s);
    if (s == "1" || s == "0") {
        out = s == "1";
        return true;
    }
    return false;
}

// Takes exactly four ints in the order left, top, width, height, as in "120, 480, 9375, 3000".
// Fields before a failing one are already written.
bool readRect(std::string_view s, TwipsRect &r)
{
    const auto p = split(s, ',');
    return p.size() == 4 && readInt(p[0], r.left) && readInt(p[1], r.top) && readInt(p[2], r.width) &&
           readInt(p[3], r.height);
}

// Takes family, points and bold, as in "Courier New, 9.6, 1". The family is trimmed, must not be
// empty, and cannot itself hold a comma.
bool readFont(std::string_view s, FontSpec &f)
{
    const auto p = split(s, ',');
    if (p.size() != 3 || trimmed(p[0]).empty())
        return false;
    f.family = std::string(trimmed(p[0]));
    return readDouble(p[1], f.points) && readFlag(p[2], f.bold);
}

// The word "none" empties the optional, which lets a file clear a default such as threshold's
// 6000.
bool readOptionalInt(std::string_view s, std::optional<int> &out)
{
    if (trimmed(s) == "none") {
        out.reset();
        return true;
    }
    int v = 0;
    if (!readInt(s, v))
        return false;
    out = v;
    return true;
}

// Accepts the four system colour names, or '#' followed by exactly six hex digits; "#fff" and
// "red" fail.
bool isColour(std::string_view s)
{
    s = trimmed(s);
    if (s == "windowtext" || s == "window" || s == "titletext" || s == "white")
        return true;
    if (s.size() != 7 || s[0] != '#')
        return false;
    for (char c : s.substr(1))
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool readColour(std::string_view s, std::string &out)
{
    if (!isColour(s))
        return false;
    out = std::string(trimmed(s));
    return true;
}

// Only the three lowercase words pass, stored trimmed.
bool readAlign(std::string_view s, std::string &out)
{
    s = trimmed(s);
    if (s != "left" && s != "center" && s != "right")
        return false;
    out = std::string(s);
    return true;
}

} // namespace

bool parseWindowFile(std::string_view bytes, HelpRecord &r, std::string &error)
{
    // Set only by resizeOrder, so the end of the parse knows whether widthFirst was given or must
    // be derived.
    bool orderGiven = false;
    using Reader = std::function<bool(std::string_view)>;
    // Each reader gets the raw text after the first '='. caption, title and the menu texts keep
    // their surrounding blanks; the other readers trim. "figure" and "listing" append, so
    // repeating them adds entries; every other key overwrites, so its last line wins.
    const std::map<std::string_view, Reader> readers = {
        {"caption", [&](std::string_view v) { r.caption = std::string(v); return true; }},
        {"title", [&](std::string_view v) { r.title = std::string(v); return true; }},
        {"width", [&](std::string_view v) { return readInt(v, r.width); }},
        {"height", [&](std::string_view v) { return readInt(v, r.height); }},
        {"shift", [&](std::string_view v) { return readInt(v, r.shift); }},
        {"threshold", [&](std::string_view v) { return readOptionalInt(v, r.threshold); }},
        {"allowance", [&](std::string_view v) { return readInt(v, r.allowance); }},
        {"widthAllowance", [&](std::string_view v) { return readInt(v, r.widthAllowance); }},
        {"printHeight", [&](std::string_view v) { return readOptionalInt(v, r.printHeight); }},
        {"variant",
         [&](std::string_view v) {
             v = trimmed(v);
             if (v == "figure")
                 r.variant = HelpRecord::Variant::Figure;
             else if (v == "text")
                 r.variant = HelpRecord::Variant::Text;
             else if (v == "chart")
                 r.variant = HelpRecord::Variant::Chart;
             else
                 return false;
             return true;
         }},
        {"textPrinting",
         [&](std::string_view v) {
             v = trimmed(v);
             if (v != "help" && v != "input")
                 return false;
             r.textPrinting = v == "input" ? HelpRecord::TextPrinting::Input : HelpRecord::TextPrinting::Help;
             return true;
         }},
        {"menuPrintText", [&](std::string_view v) { r.menuPrintText = std::string(v); return true; }},
        {"menuPrintFigure", [&](std::string_view v) { r.menuPrintFigure = std::string(v); return true; }},
        {"menuPrint", [&](std::string_view v) { r.menuPrint = std::string(v); return true; }},
        {"menuExit", [&](std::string_view v) { r.menuExit = std::string(v); return true; }},
        {"titleRect", [&](std::string_view v) { return readRect(v, r.titleRect); }},
        {"textRect", [&](std::string_view v) { return readRect(v, r.textRect); }},
        {"titleFont", [&](std::string_view v) { return readFont(v, r.titleFont); }},
        {"titleColor", [&](std::string_view v) { return readColour(v, r.titleColor); }},
        {"titleBackground", [&](std::string_view v) { return readColour(v, r.titleBackground); }},
        {"titleAlign", [&](std::string_view v) { return readAlign(v, r.titleAlign); }},
        {"textFont", [&](std::string_view v) { return readFont(v, r.textFont); }},
        {"editable", [&](std::string_view v) { return readFlag(v, r.editable); }},
        {"textWidth", [&](std::string_view v) { return readOptionalInt(v, r.textWidth); }},
        {"background", [&](std::string_view v) { return readColour(v, r.background); }},
        {"figure",
         [&](std::string_view v) {
             // The value is "file, left, top, width, height". Splitting only at the first comma
             // leaves the rectangle's commas for readRect.
             const size_t comma = v.find(',');
             FigureSpec f;
             f.file = std::string(trimmed(v.substr(0, comma)));
             if (comma == std::string_view::npos || f.file.empty() || !readRect(v.substr(comma + 1), f.rect))
                 return false;
             r.figures.push_back(f);
             return true;
         }},
        {"figureMode",
         [&](std::string_view v) {
             v = trimmed(v);
             if (v != "background" && v != "stretch")
                 return false;
             // "stretch" places each figure on its own rectangle; "background" is read by the
             // window as drawing each figure at its natural size from the corner.
             r.figureAsBackground = v == "background";
             return true;
         }},
        {"helpTopic",
         [&](std::string_view v) {
             int code = 0;
             if (!readInt(v, code))
                 return false;
             r.helpTopic = code;
             return true;
         }},
        {"section", [&](std::string_view v) { r.section = std::string(trimmed(v)); return true; }},
        {"listing",
         [&](std::string_view v) {
             v = trimmed(v);
             if (v.empty())
                 return false;
             r.listings.emplace_back(v);
             return true;
         }},
        {"resizeOrder",
         [&](std::string_view v) {
             v = trimmed(v);
             if (v != "width" && v != "height")
                 return false;
             r.widthFirst = v == "width";
             orderGiven = true;
             return true;
         }},
    };

    int number = 0;
    for (std::string_view line : splitLines(bytes)) {
        ++number;
        // Only a '#' in the very first column marks a comment. A '#' after leading blanks is read
        // as a key and reported as unknown.
        if (trimmed(line).empty() || line.front() == '#')
            continue;
        const size_t eq = line.find('=');
        const std::string_view key = trimmed(line.substr(0, eq));
        // A line with no '=' is reported as an unknown key, using the whole trimmed line.
        // Splitting at the first '=' lets values contain '='.
        const auto it = eq == std::string_view::npos ? readers.end() : readers.find(key);
        if (it == readers.end()) {
            error = "line " + std::to_string(number) + ": unknown key \"" + std::string(key) + "\"";
            return false;
        }
        if (!it->second(line.substr(eq + 1))) {
            error = "line " + std::to_string(number) + ": bad value for " + std::string(key);
            return false;
        }
    }
    // This runs after every line is read, so the lines' order does not matter. With
    // threshold=none, widthFirst becomes true; with any threshold, the height is fitted first.
    if (!orderGiven)
        r.widthFirst = !r.threshold.has_value();
    return true;
}

// Rows are appended to captions as they stand. The duplicate check includes entries present before
// the call, and rows read before a failure stay in the vector.
bool parseCaptionsFile(std::string_view bytes, std::vector<OverlayCaption> &captions, std::string &error)
{
    static constexpr std::string_view kHeader =
        "name\ttext\tsiText\tcolor\tfont\tsize\tbold\tleft\ttop\twidth\theight\talign";
    const auto lines = splitLines(bytes);
    // The header must match exactly once any CR is dropped; an extra trailing tab fails it.
    if (lines.empty() || lines.front() != kHeader) {
        error = "line 1: not the captions header";
        return false;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1);
        // Only truly empty lines are skipped. A line of blanks splits into one field and fails the
        // count check.
        if (lines[i].empty())
            continue;
        // Exactly 12 tab-separated fields. The two text fields are not trimmed, and a text cannot
        // hold a tab.
        const auto f = split(lines[i], '\t');
        OverlayCaption c;
        if (f.size() != 12) {
            error = where + ": " + std::to_string(f.size()) + " fields instead of 12";
            return false;
        }
        c.name = std::string(trimmed(f[0]));
        // A literal \n in the table splits the label's lines.
        auto unescape = [](std::string_view s) {
            std::string out;
            for (size_t k = 0; k < s.size(); ++k) {
                // The two characters backslash and n become one newline, so "Flow\nrate" shows on
                // two lines. Any other backslash, including a trailing one, is kept as it is.
                if (s[k] == '\\' && k + 1 < s.size() && s[k + 1] == 'n') {
                    out += '\n';
                    ++k;
                } else {
                    out += s[k];
                }
            }
            return out;
        };
        c.text = unescape(f[1]);
        c.siText = unescape(f[2]);
        c.font.family = std::string(trimmed(f[4]));
        // The checks short-circuit left to right, so the first unreadable field ends the row and
        // nothing names which field it was.
        if (c.name.empty() || !readColour(f[3], c.color) || c.font.family.empty() || !readDouble(f[5], c.font.points) ||
            !readFlag(f[6], c.font.bold) || !readInt(f[7], c.rect.left) || !readInt(f[8], c.rect.top) ||
            !readInt(f[9], c.rect.width) || !readInt(f[10], c.rect.height) || !readAlign(f[11], c.align)) {
            error = where + ": a field cannot be read";
            return false;
        }
        // A linear scan over earlier rows; two rows named Label2 fail on the second one.
        for (const OverlayCaption &other : captions)
            if (other.name == c.name) {
                error = where + ": the name " + c.name + " is used twice";
                return false;
            }
        captions.push_back(std::move(c));
    }
    return true;
}

} // namespace zovek

#include "editor/EditorText.h"

#include "platform/NumberReading.h"
#include "platform/Paths.h"

#include <cctype>

namespace zovek {

EditorText textFromFile(const std::string &bytes)
{
    EditorText t;
    t.text.reserve(bytes.size());
    std::size_t counts[4] = {};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        LineEnd end = LineEnd::None;
        if (bytes[i] == '\n') {
            end = LineEnd::Lf;
        } else if (bytes[i] == '\r') {
            const bool withLf = i + 1 < bytes.size() && bytes[i + 1] == '\n';
            end = withLf ? LineEnd::CrLf : LineEnd::Cr;
            i += withLf;
        }
        if (end == LineEnd::None) {
            t.text += bytes[i];
            continue;
        }
        t.text += '\n';
        t.ends.push_back(end);
        ++counts[std::size_t(end)];
    }
    for (LineEnd e : {LineEnd::Lf, LineEnd::Cr})
        if (counts[std::size_t(e)] > counts[std::size_t(t.newLineEnd)])
            t.newLineEnd = e;
    return t;
}

std::string fileFromText(const EditorText &t)
{
    const auto bytesOf = [](LineEnd e) {
        return e == LineEnd::Lf ? "\n" : e == LineEnd::Cr ? "\r" : "\r\n";
    };
    const LineEnd typed = t.newLineEnd == LineEnd::None ? LineEnd::CrLf : t.newLineEnd;
    std::string out;
    out.reserve(t.text.size() + t.text.size() / 32 + 2);
    std::size_t line = 0;
    for (char c : t.text) {
        if (c != '\n') {
            out += c;
            continue;
        }
        const LineEnd own = line < t.ends.size() ? t.ends[line] : LineEnd::None;
        out += bytesOf(own == LineEnd::None ? typed : own);
        ++line;
    }
    if (t.text.empty() || t.text.back() != '\n')
        out += bytesOf(typed);
    return out;
}

std::string bareFileName(const std::string &fullName)
{
    const std::size_t sep = fullName.rfind(kSep);
    return sep == std::string::npos ? fullName : fullName.substr(sep + 1);
}

bool isDataFileName(const std::string &name)
{
    if (name.size() < 4)
        return false;
    const std::string tail = name.substr(name.size() - 4);
    return tail[0] == '.' && std::toupper((unsigned char)tail[1]) == 'D' &&
           std::toupper((unsigned char)tail[2]) == 'A' && std::toupper((unsigned char)tail[3]) == 'T';
}

TextPageLayout editorPageLayout(double linesPerPage)
{
    TextPageLayout l;
    l.openingBlankLines = 5;
    l.openingFont = {"Courier New", 10, true};
    l.firstPageLimit = linesPerPage;
    l.laterPageLimit = linesPerPage;
    l.headerBlanksBefore = 3;
    l.headerBlanksAfter = 1;
    l.headerLead = "page  ";
    l.bodyFont = l.openingFont;
    l.tabColumn = 12;
    return l;
}

std::optional<double> linesPerPageAnswer(const std::string &answer)
{
    return parseWholeNumber(answer);
}

} // namespace zovek

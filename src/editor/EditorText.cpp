#include "editor/EditorText.h"

#include "platform/NumberReading.h"
#include "platform/Paths.h"

#include <cctype>

namespace zovek {

std::optional<EditorText> textFromFile(const std::string &bytes)
{
    bool crlf = false, bareLf = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 == bytes.size() || bytes[i + 1] != '\n')
                return std::nullopt;
            crlf = true;
            ++i;
        } else if (bytes[i] == '\n') {
            bareLf = true;
        }
    }
    if (crlf && bareLf)
        return std::nullopt;
    EditorText t;
    if (!crlf) {
        if (bareLf)
            t.lineEnd = "\n";
        t.text = bytes;
        return t;
    }
    t.text.reserve(bytes.size());
    for (char c : bytes)
        if (c != '\r')
            t.text += c;
    return t;
}

std::string fileFromText(const EditorText &t)
{
    std::string out;
    out.reserve(t.text.size() + t.text.size() / 32 + 2);
    for (char c : t.text) {
        if (c == '\n')
            out += t.lineEnd;
        else
            out += c;
    }
    if (t.text.empty() || t.text.back() != '\n')
        out += t.lineEnd;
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

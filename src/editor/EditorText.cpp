#include "editor/EditorText.h"

#include "platform/core/NumberReading.h"
#include "platform/core/Paths.h"

#include <cctype>
#include <cstring>

namespace zovek {

namespace {

std::string_view bytesOf(LineEnd e)
{
    return e == LineEnd::Lf ? "\n" : e == LineEnd::Cr ? "\r" : "\r\n";
}

} // namespace

EditorText textFromFile(std::string bytes)
{
    EditorText t;
    std::size_t counts[4] = {};
    char *b = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = b[i];
        if (c != '\n' && c != '\r') {
            b[kept++] = c;
            continue;
        }
        LineEnd end = LineEnd::Lf;
        if (c == '\r') {
            const bool withLf = i + 1 < n && b[i + 1] == '\n';
            end = withLf ? LineEnd::CrLf : LineEnd::Cr;
            i += withLf;
        }
        b[kept++] = '\n';
        t.ends.push_back(end);
        ++counts[std::size_t(end)];
    }
    bytes.resize(kept);
    t.text = std::move(bytes);
    for (LineEnd e : {LineEnd::Lf, LineEnd::Cr})
        if (counts[std::size_t(e)] > counts[std::size_t(t.newLineEnd)])
            t.newLineEnd = e;
    return t;
}

FileBytes::FileBytes(LineEnd newLineEnd, std::size_t expectedSize)
    : m_typed(newLineEnd == LineEnd::None ? LineEnd::CrLf : newLineEnd)
{
    m_bytes.reserve(expectedSize);
}

void FileBytes::line(std::string_view chars, LineEnd own)
{
    m_bytes.append(chars).append(bytesOf(own == LineEnd::None ? m_typed : own));
    m_anyLine = true;
}

std::string FileBytes::finish(std::string_view chars)
{
    m_bytes.append(chars);
    if (!chars.empty() || !m_anyLine)
        m_bytes.append(bytesOf(m_typed));
    return std::move(m_bytes);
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

std::optional<double> linesPerPageAnswer(const std::string &answer, std::string_view decimalMark)
{
    return readNumber(answer, NumberSpan::Whole, decimalMark).number();
}

} // namespace zovek

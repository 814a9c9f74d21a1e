#pragma once

#include "platform/core/Fingerprint.h"
#include "platform/core/TextPaging.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zovek {

// How one line of a file ends. None: a line typed in the editor, which the file never had.
enum class LineEnd : std::uint8_t { None, CrLf, Lf, Cr };

// A file as the editor reads it into its text box: the lines joined by "\n", the end each of
// those lines had in the file, and the end a typed line gets (the file's most common one, CR LF on
// a tie or when the file has none). Every line keeps its own end, so a file whose lines end in
// different ways opens and is saved back unchanged.
struct EditorText
{
    std::string text;
    std::vector<LineEnd> ends; // one per "\n" in text
    LineEnd newLineEnd = LineEnd::CrLf;
};

// Splits a file into lines at CR LF, LF and a CR on its own. The bytes become the text where they
// lie, so a large file is never held twice.
EditorText textFromFile(std::string bytes);

// The bytes to write, built one line of the text at a time: each line with its own end (the
// typed end where it has none), and one line end after a text that does not end with one, so a
// file opened and saved comes back unchanged.
class FileBytes
{
public:
    FileBytes(LineEnd newLineEnd, std::size_t expectedSize);
    // A line that a "\n" follows in the text, with the end it had in the file.
    void line(std::string_view chars, LineEnd own);
    // The text's last line, after its last "\n" (empty when the text ends with one); the bytes.
    std::string finish(std::string_view chars);

private:
    std::string m_bytes;
    LineEnd m_typed;
    bool m_anyLine = false;
};

// The file name without its folder.
std::string bareFileName(const std::string &fullName);

// True when the name's last four characters are ".DAT" in any case.
bool isDataFileName(const std::string &name);

// The editor's printout: five blank lines, then pages of linesPerPage lines at column 12 in
// bold 10-point "Courier New", every later page under "page  N".
TextPageLayout editorPageLayout(double linesPerPage);

// The lines-per-page answer as a number, typed with the user's decimal mark; nullopt when it is
// none or reads as two numbers ("1.000" where the point separates thousands): nothing is printed
// then.
std::optional<double> linesPerPageAnswer(const std::string &answer, std::string_view decimalMark);

} // namespace zovek

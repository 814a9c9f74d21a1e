#pragma once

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

// What tells a text from another without keeping a copy of it: its length and a 64-bit hash.
struct TextFingerprint
{
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const TextFingerprint &) const = default;
};

// Builds a fingerprint from a text given in pieces; any cut into pieces gives the same one.
class TextHasher
{
public:
    void add(std::string_view piece);
    TextFingerprint result() const;

private:
    void mix(std::uint64_t word);

    std::uint64_t m_hash = 0x27D4EB2F165667C5u;
    std::uint64_t m_size = 0;
    unsigned char m_pending[8] = {};
    std::size_t m_pendingSize = 0;
};

TextFingerprint fingerprintOf(std::string_view text);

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

#pragma once

#include "platform/TextPaging.h"

#include <optional>
#include <string>

namespace zovek {

// A file's bytes as the editor holds them: the text with every line ended by "\n", and the
// file's own line end to write back.
struct EditorText
{
    std::string text;
    std::string lineEnd = "\r\n";
};

// Splits a file into text and line end: CR LF when the file has any, else LF. A file whose
// line ends no single style gives back (a CR without its LF, CR LF beside a bare LF) has
// none: saving it would change bytes the user never touched.
std::optional<EditorText> textFromFile(const std::string &bytes);

// The bytes to write: each "\n" as the line end, and one line end after a text that does not
// end with one, so a file opened and saved comes back unchanged.
std::string fileFromText(const EditorText &text);

// The file name without its folder.
std::string bareFileName(const std::string &fullName);

// True when the name's last four characters are ".DAT" in any case.
bool isDataFileName(const std::string &name);

// The editor's printout: five blank lines, then pages of linesPerPage lines at column 12 in
// bold 10-point "Courier New", every later page under "page  N".
TextPageLayout editorPageLayout(double linesPerPage);

// The lines-per-page answer as a number; nullopt when it is none (nothing is printed then).
std::optional<double> linesPerPageAnswer(const std::string &answer);

} // namespace zovek

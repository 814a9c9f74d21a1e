#pragma once

#include "input/Problem.h"
#include "input/ProgramState.h"
#include "input/SectionStatus.h"
#include "platform/core/FileFault.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zovek {

// The three layouts the reader accepts; the writer always writes the current one.
enum class FileVersion { Oldest, Numbered, Current };

inline constexpr const char *DataFileReadError =
    "You cancelled the dialog box because of a mistake in your data file.";

// A line that holds more numbers before its label than its items take, as a decimal comma typed
// in an editor makes it ("150,5" reads as 150 and 5): its number in the file (from 1), its
// label, and the values that stand before the label.
struct CrowdedLine {
    int line = 0;
    std::string label;
    std::string values;
    std::string text; // the whole line, without the blanks around it
};

struct ReadResult {
    int error = 0;              // 0, or the run-time error number of the failure
    std::string message;        // empty, or the message the input screen shows
    FileVersion version = FileVersion::Current;
    bool relDefaultsDue = false; // PROB was 0: the reliability table wants its defaults again
    std::size_t stoppedAt = 0;   // on a failure, the byte where the reading stopped
    std::optional<CrowdedLine> crowded; // the failure was a line with more numbers than its items
    // Where each line the reading went through begins in the file, in the order the lines are read:
    // lineStarts[0] the title, then the lines as the writer writes them, each value on the line of the
    // same number in writeDataFileItems' list (for the current layout).
    std::vector<std::size_t> lineStarts;
    // Where the first word stands that was read where a number stands; npos when there is none. From
    // there on the reading may be out of step with the lines, and lineStarts with it.
    std::size_t wordAt = std::string::npos;
    bool ok() const { return error == 0; }
};

// The line of the file that holds the byte at: its number (from 1), its label and the values that
// stand before it.
CrowdedLine fileLineAt(const std::string &bytes, std::size_t at);

// What Old tells of a crowded line of the file at path, after DataFileReadError.
std::string crowdedLineMessage(const std::string &path, const CrowdedLine &line);

// Where the writer stopped: the error number, the value it could not use as a count or an
// index (named as the data file names it) and the data group whose menu sets that value.
struct WriteStop {
    int error = 0;
    std::string value; // empty when no single value is to blame
    InputGroup group = InputGroup::General;
    // The lines were written but would not read back as written: the line of the file (from 1)
    // where that goes wrong, and its label ("TITLE" for the first line); 0 otherwise. Where one
    // value comes back otherwise, value names it, and readAs and writtenAs show both forms
    // (writtenAs empty for a value that holds nothing).
    int line = 0;
    std::string label;
    std::string readAs, writtenAs;
};

// Writes the data file's lines (1) to (92) into bytes. Returns 0, or the error number of the
// first refused access (a count beyond an array's capacity, a text where a count is needed),
// which stop then describes; bytes then hold the lines before it and must not be saved.
int writeDataFile(const Problem &p, std::string &bytes, WriteStop *stop = nullptr);

// ".DAT" appended unless the name already ends so (compared without regard to case).
std::string withDatExtension(const std::string &fileName);

// A file name without its folder that names no file: empty or ".DAT" alone, as the input screen
// takes it from a main screen that had no file to choose.
bool isExtensionAlone(const std::string &bareName);

// Save: appends ".DAT" to fileName when needed, reads the bytes back, then replaces the file in one
// step. A failed save leaves any old file whole. Returns no fault, or the error number with the
// file's name and the host's reason; when the writer refused a value, or the bytes would not read
// back as written, stop says where (its error is 0 otherwise).
FileFault saveDataFile(const Problem &p, std::string &fileName, WriteStop *stop = nullptr);

// What a failed save tells the user: the value to enter first and on which menu, or why the file
// could not be written and what to do; in both cases nothing was written.
std::string saveFailureMessage(const FileFault &fault, const WriteStop &stop);

// The values that older files lack, set by Old before it reads.
void applyOldDefaults(Problem &p);

// The data file of p about to be saved (bytes, as writeDataFile wrote them), read back as Old
// reads it and compared with p value by value. Nothing when every value comes back as it was
// written; otherwise the first value that does not (or, when every value did, the line on which
// the read stopped), with its line, the line's label and the menu that gives the value.
std::optional<WriteStop> readBackRefusal(const Problem &p, const std::string &bytes);

// Old's reading: the defaults above, then the file's items into p. On a mistake in the file,
// the result carries DataFileReadError and what was read before the mistake stays in p.
ReadResult readDataFile(const std::string &bytes, Problem &p);

// Old from DataLoaded on: sets DataLoaded = 1, reads the file at path into the problem defaults
// (a file that cannot be opened is a mistake too, and leaves the problem as it was) and sets
// RelDefaultsDue when PROB was 0.
ReadResult openDataFile(const std::string &path, Problem &p, ProgramState &state);

} // namespace zovek

#pragma once

#include "input/DataFile.h"

#include <string>
#include <vector>

namespace zovek {

// A data file as the writer laid it out: each line's label and menu, and each value in the order
// it stands, so that a file read back can be compared with the problem it was written from.
struct WrittenLine {
    std::string label; // with its group header; "TITLE" for the first line
    InputGroup group = InputGroup::General;
};

struct WrittenItem {
    int line = 0;      // from 1; for a value that has no line of its own, the line Old reads it from
    std::string token; // as the value prints
    std::string name;  // as the label names it, with the item's number where the line has one: "TSS(2)"
    InputGroup group = InputGroup::General; // the menu that gives the value
};

struct WrittenFile {
    std::vector<WrittenLine> lines; // lines[0] is line 1
    std::vector<WrittenItem> items;
};

// writeDataFile, listing what it wrote into file as it goes; a stop leaves the list of the whole
// lines before it.
int writeDataFileItems(const Problem &p, std::string &bytes, WrittenFile &file, WriteStop *stop = nullptr);

// The menu that gives the values of a numbered line.
InputGroup groupOfLine(int number);

} // namespace zovek

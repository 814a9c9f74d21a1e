#pragma once

#include "plots/SectionData.h"

#include "platform/core/FileFault.h"

#include <string>

namespace zovek {

// A result file of a data file: ".DAT" (in any case) at the end is replaced by the
// extension, any other name gets it appended.
std::string resultFileName(const std::string &dataFile, const std::string &extension);
inline std::string sectionFileName(const std::string &dataFile) { return resultFileName(dataFile, ".sec"); }

// Reads a section file front to back, one group of fields at a time, so the viewer can ask
// for the axis ranges and draw each record between the groups. Every read throws RunFault:
// 62 when the file ends before a field, 9 when a count passes its capacity (checked before
// any of its elements is read; the count is then not kept), 6 for a number too large,
// 13 for an item that is not a number.
class SectionReader
{
public:
    // Reads the whole file; 0 or the RunError number of the failure (53 when missing). Only an
    // ordinary file of a sane size is read; fault() then says what failed and why.
    int open(const std::string &path);
    const FileFault &fault() const { return m_fault; }
    void openBytes(std::string bytes);
    // What the user can be told beyond the error's own text: a line break, then the file and
    // what is wrong there (why it could not be read, that it is empty or ends too soon, or which
    // line holds an item that is not a number). Empty when there is nothing to add.
    std::string faultLine(int error) const;

    void readHeader(SectionData &d);               // TITLE, NCASE, NNS, THREED
    void readSeic(SectionData &d, int k);          // SEIC(k); 9 for a sixth case
    void readGeometry(SectionData &d);             // NBL and the lines, NSPG .. SSN
    void readWaterTable(SectionData &d);           // NPWT and its points
    void readRu(SectionData &d);
    void readNcirc(SectionData &d);
    void readForces(SectionData &d);               // both ends of NFO force lines
    void readCircle(SectionData &d);               // one circle record
    void readNoncircular(SectionData &d);          // one noncircular record

    // The next item as a number or as text (the title's rule).
    double number();
    std::string text();

private:
    bool skipToItem();
    void endItem();
    // The line of the file that holds the byte at pos, counted from 1.
    size_t lineAt(size_t pos) const;

    std::string m_bytes;
    size_t m_pos = 0;
    size_t m_itemStart = 0;  // where the last number item began
    std::string m_path;
    FileFault m_fault;
};

} // namespace zovek

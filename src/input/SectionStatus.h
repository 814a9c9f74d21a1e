#pragma once

#include "input/Problem.h"

#include <cstdint>
#include <map>
#include <string>

namespace zovek {

// The status of one data group as its label shows it: caption and text colour
// (&H00BBGGRR, red in the lowest byte).
struct SectionStatus {
    std::string caption;
    std::uint32_t colour = 0;
    bool operator==(const SectionStatus &) const = default;
};

inline constexpr std::uint32_t StatusRed = 0x0000FF;
inline constexpr std::uint32_t StatusBlue = 0xFF0000;

inline SectionStatus inputStatus() { return {"input", StatusRed}; }
inline SectionStatus defaultStatus() { return {"default", StatusBlue}; }

// A grid editor's OK: the caption becomes "done", the colour stays.
inline SectionStatus doneStatus(const SectionStatus &current) { return {"done", current.colour}; }

// A dialog's OK on a group that one of its values governs: "default" in blue when the group
// is not needed; otherwise red, keeping "done" if the caption already says so.
SectionStatus dependentStatus(bool needed, const SectionStatus &current);

// A label set by a count: a count of 0 (held, or spelled by a text) means the group may keep its
// defaults; this overwrites "done".
inline SectionStatus statusByCount(const InputValue &count)
{
    return count.equals(0) ? defaultStatus() : inputStatus();
}

// The data groups of the input screen, each with its status label.
enum class InputGroup { General, Lines, Seismic, Radius, Soil, Water, Search, Force, Noncircular, ThreeD, Reliability };

const char *statusLabelName(InputGroup g); // "lblGeneral" ...
const char *menuCaption(InputGroup g);     // "&General" ..., the input screen's menu title with its access key
std::string menuTitle(InputGroup g);       // "General" ..., the title as the menu bar reads

// The words New gives every input-screen label, whatever they showed.
std::map<InputGroup, SectionStatus> statusAfterNew();

// The words Old gives them from the values it read.
std::map<InputGroup, SectionStatus> statusAfterOld(const Problem &p);

} // namespace zovek

#include "ExampleWindow.h"

#include <array>

namespace zovek {

namespace {

constexpr std::array<ExampleWindow, 21> kWindows{{
    {"frmEx1", "mnuEX1", true},   {"frmEx2", "mnuEX2", true},   {"frmEx3", "mnuEX3", true},
    {"frmEx4", "mnuEX4", true},   {"frmEx5", "mnuEX5", true},   {"frmEX6", "mnuEX6", true},
    {"frmEx7", "mnuEX7", true},   {"frmEx8", "mnuEX8", true},   {"frmEX9", "mnuEX9", true},
    {"frmEX10", "mnuEX10", true}, {"frmEx11", "mnuEX11", true}, {"frmEx12", "mnuEX12", true},
    {"frmEX13", "mnuEX13", true}, {"frmEX14", "mnuEX14", true}, {"frmEX15", "mnuEX15", true},
    {"frmEX16", "mnuEx16", true}, {"frmEX17", "mnuEX17", true}, {"frmSp1", "mnuSP1", false},
    {"frmSP2", "mnuSP2", false},  {"frmSP3", "mnuSP3", false},  {"frmSP4", "mnuSP4", false},
}};

} // namespace

std::span<const ExampleWindow> exampleWindows()
{
    return kWindows;
}

} // namespace zovek

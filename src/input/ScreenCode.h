#pragma once

#include <cstdint>

namespace zovek {

// The input program's screen and table codes, as InputScreenCode holds them and the help
// windows will read them. Item lists and their items' tables share a code.
enum class ScreenCode : std::int16_t {
    None = 0,
    InputScreen = 1,
    General = 2,
    BoundaryLines = 3,
    Seismic = 5,
    RadiusZones = 6,
    Soils = 8,
    Seepage = 9,
    SeepageGeneral = 10,
    MainWaterTable = 11,
    WaterTables = 12,
    ExcessRatios = 14,
    ExcessRatioLines = 15,
    PorePressure = 16,
    PorePressureGeneral = 17,
    PorePressureRatios = 18,
    GridSearch = 19,
    GridPoints = 20,
    SearchDivision = 21,
    TrialCentres = 22,
    SingleCircle = 23,
    Forces = 24,
    NoncircularSurfaces = 25,
    ThreeD = 27,
    ThreeDEllipse = 28,
    ThreeDEndPlanes = 29,
    SurchargeLoads = 30,
    LineLoads = 31,
    Reliability = 32,
};

// The number a screen's help topic is filed under; nothing else needs the code as a number.
constexpr std::int16_t code(ScreenCode c)
{
    return static_cast<std::int16_t>(c);
}

} // namespace zovek

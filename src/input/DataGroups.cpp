#include "input/DataGroups.h"

namespace zovek {

namespace {

const char *const unit3E = "    Unit                      ft                               ft";
const char *const unit3S = "    Unit                       m                               m";
const char *const soil1E = "              TSSE = 1            C (psf)          PHID (deg)        G (pcf)";
const char *const soil2E = "              TSSE = 2       PHIDo (deg)       DPHID (deg)     G (pcf)     C (psf)";
const char *const soil3E = "              TSSE = 3           C1 (psf)          C2 (psf)            G (pcf)              ELEV1 (ft)         ELEV2 (ft)";
const char *const soil1S = "              TSSE = 1          C (kPa)           PHID (deg)         G (kN/m^3)";
const char *const soil2S = "              TSSE = 2        PHIDo (deg)       DPHID (deg)      G (kN/m^3)     C (kN/m^2)";
const char *const soil3S = "              TSSE = 3         C1 (kPa)            C2 (kPa)           G (kN/m^3)      ELEV1 (m)        ELEV2 (m)";
const char *const unit14E = "    Unit                                                                                          ft";
const char *const unit14S = "    Unit                                                                                           m";
const char *const unit22E = "    Unit                        ft                                 ft                               ft                               ft";
const char *const unit22S = "    Unit                        m                                 m                               m                                m";
const char *const unit24E = "    Unit             lb/ft                    ft                    ft                    deg                             see Help";
const char *const unit24S = "    Unit             kN/m                   m                     m               deg                                see Help";
const char *const unit30E = "    Unit                                                            ft";
const char *const unit30S = "    Unit                                                             m";

const std::string input = "frmVuruzavu", water = "frmWater";

// A table of coordinate points: caption, the two coordinate titles, the most points.
DataGroup points(ScreenCode code, const char *caption, const char *x, const char *y, int most,
                 std::vector<GroupLabel> done)
{
    DataGroup g;
    g.code = code;
    g.caption = caption;
    g.label2E = unit3E;
    g.label2S = unit3S;
    g.headers = {"Point No.", x, y};
    g.maxLines = most;
    g.done = std::move(done);
    return g;
}

DataGroup plain(ScreenCode code, const char *caption, std::vector<std::string> headers, int most,
                std::vector<GroupLabel> done, const char *unitE = " ", const char *unitS = " ")
{
    DataGroup g;
    g.code = code;
    g.caption = caption;
    g.label2E = unitE;
    g.label2S = unitS;
    g.headers = std::move(headers);
    g.maxLines = most;
    g.done = std::move(done);
    return g;
}

void withList(DataGroup &g, const char *caption, const char *hint, std::vector<std::string> headers, int countColumn,
              int maxItems)
{
    g.listCaption = caption;
    g.listHint = hint;
    g.listHeaders = std::move(headers);
    g.countColumn = countColumn;
    g.maxItems = maxItems;
}

std::vector<DataGroup> makeGroups()
{
    std::vector<DataGroup> v;
    v.push_back(points(ScreenCode::BoundaryLines, "1.6.2  Coordinates of Boundary Line No. ", "X Coordinate (XBL)",
                       "Y Coordinate (YBL)", 200, {{input, "lblLines"}}));
    v.push_back(plain(ScreenCode::Seismic, "1.7  Seismic Coefficient for Each Case",
                      {"Case No.", "Seismic Coefficient (SEIC)"}, 5, {{input, "lblSeismic"}}));
    v.push_back(plain(ScreenCode::RadiusZones, "1.8.2  Bottom Lines for Radius Control Zone ",
                      {"Sequence No.", "Line No. (LINO)", "Begin Pt. No. (NBP)", "End Pt. No. (NEP)"}, 15,
                      {{input, "lblRadius"}}));
    {
        DataGroup g = plain(ScreenCode::Soils, "1.9  Soil Parameters",
                            {"Soil No.", "TSSE", "C, PHIDo, C1", "PHID, DPHID, C2", "Unit Weightt (G)", "ELEV1 at top, C",
                             "ELEV2 at bottom"},
                            49, {{input, "lblSoil"}}, soil3E, soil3S);
        g.label4E = soil1E;
        g.label4S = soil1S;
        g.label3E = soil2E;
        g.label3S = soil2S;
        g.label1 = "A soil can be added or deleted only by the 'Lines' menu.  Use exactly 62.4 pcf or 9.81 kN/m^3";
        g.label5 = "as the unit weight of water.";
        g.rowNumberWidth = 600;
        g.columnWidth = 1400;
        g.fixedLines = true;
        v.push_back(g);
    }
    v.push_back(points(ScreenCode::MainWaterTable, "1.10.3  Coordinates of Points on Main Water Table",
                       "X Coordinate (XWT)", "Y Coordinate (YWT)", 50, {{input, "lblWater"}, {water, "lblCoordinates"}}));
    v.push_back(points(ScreenCode::WaterTables, "1.10.5  Coordinates of Water Table for Soil No. ", "X Coordinate (XWT)",
                       "Y Coordinate (YWT)", 50, {{water, "lblAdditionalW"}}));
    v.push_back(plain(ScreenCode::ExcessRatios, "1.10.6  Soils with Different Pore Pressure Ratios and Elevations",
                      {"Sequence No.", "Soil No. (SNDP)", "Pore Pressure Ratio (RU)", "Elevation (ELEV)"}, 49,
                      {{water, "lblAdditionalP"}}, unit14E, unit14S));
    v.push_back(plain(ScreenCode::ExcessRatioLines, "1.10.7  Boundary Lines Defining Additional Pore Pressure Ratios",
                      {"Sequence No.", "Line No. (LNRU)", "Begin Point No. (BRU)", "End Point No. (ERU)"}, 10,
                      {{water, "lblBoundary"}}));
    v.push_back(plain(ScreenCode::PorePressureRatios, "1.10.10  Soils with Different Pore Pressure Ratios",
                      {"Sequence No.", "Soil No. (SNDP)", "Pore Pressure Ratio (RU)"}, 49,
                      {{"frmPressure", "lblAdditional"}}));
    {
        DataGroup g = points(ScreenCode::GridPoints, "1.11.2  Coordinates of Three Points for Grid", "X Coordinate (X)",
                             "Y Coordinate (Y)", 3, {{"frmGridsrch", "lblGrid"}});
        g.fixedLines = true;
        v.push_back(g);
    }
    {
        DataGroup g = plain(ScreenCode::TrialCentres, "1.11.4  Trial Centers for Search",
                            {"Center No.", "X Coordinate (XC)", "Y Coordinate (YC)", "X Increment (XINC)",
                             "Y Increment (YINC)"},
                            5, {{input, "lblSearch"}}, unit22E, unit22S);
        g.columnWidth = 1800;
        v.push_back(g);
    }
    {
        DataGroup g = plain(ScreenCode::Forces, "1.12  Magnitude and Location of Each Force",
                            {"Foece No.", "Magnitude (MFO)", "X Coord. (XFO)", "Y Coord. (YFO)", "Angle deg. (AFO)",
                             "Type (ANC)", "Bond (SAI)"},
                            100, {{input, "lblForce"}}, unit24E, unit24S);
        g.rowNumberWidth = 800;
        g.columnWidth = 1380;
        v.push_back(g);
    }
    v.push_back(points(ScreenCode::NoncircularSurfaces, "1.13.2  Coordinates of failure Surface No. ", "X Coordinate (XNS)",
                       "Y Coordinate (YNS)", 50, {{input, "lblNoncircular"}}));
    v.push_back(plain(ScreenCode::SurchargeLoads, "1.14.4  Surcharge Loads with Different Lengths",
                      {"Sequence No.", "Soil No. (SNSL)", "Half Length (HLSL)"}, 49, {{"frm3D", "lblSurcharge"}}, unit30E,
                      unit30S));
    v.push_back(plain(ScreenCode::LineLoads, "1.14.5  Line Loads with Different Lengths",
                      {"Sequence No.", "Load No. (LNDL)", "Half Length (HLDL)"}, 50, {{"frm3D", "lblLine"}}, unit30E,
                      unit30S));
    for (DataGroup &g : v) {
        switch (g.code) {
        case ScreenCode::BoundaryLines:
            withList(g, "1.6.1  Number of Coordinate Points on Each Boundary Line",
                     "Double click the line no. (or press the Esc key) for coordinates of boundary line.",
                     {"Line No.", "Number of Points (NPBL)"}, 1, 50);
            break;
        case ScreenCode::RadiusZones:
            withList(g, "1.8.1  General Information for Each Radius Control Zone",
                     "Double click on the line for information on bottom line. Is the default NOL correct?",
                     {"Zone No.", "Radius Decrement (RDEC)", "No. of Circles (NCIR)", "No. Bottom Lines (NOL)"}, 3, 20);
            break;
        case ScreenCode::WaterTables:
            withList(g, "1.10.4  Soils with Different Water Tables",
                     "Double click the sequence no. (or press the Esc key) for coordinates of water table.",
                     {"Sequence No.", "Soil Number (SNDW)", "Number of Points (NPWT)"}, 2, 49);
            break;
        case ScreenCode::NoncircularSurfaces:
            withList(g, "1.13.1  Number of Coordinate Points on Each failure Surface",
                     "Double click the surface no. (or press the Esc key) for coordinates of each surface.",
                     {"Surface No.", "Number of Points (NPNS)"}, 1, 20);
            break;
        default:
            break;
        }
    }
    return v;
}

} // namespace

const std::vector<DataGroup> &dataGroups()
{
    static const std::vector<DataGroup> groups = makeGroups();
    return groups;
}

const DataGroup *dataGroup(int c)
{
    for (const DataGroup &g : dataGroups())
        if (code(g.code) == c)
            return &g;
    return nullptr;
}

const std::vector<ScreenHelp> &screenHelps()
{
    using S = ScreenCode;
    static const std::vector<ScreenHelp> helps = {
        {S::InputScreen, true, false},      {S::General, true, false},
        {S::BoundaryLines, true, true},     {S::Seismic, false, true},
        {S::RadiusZones, true, true},       {S::Soils, false, true},
        {S::Seepage, true, false},          {S::SeepageGeneral, true, false},
        {S::MainWaterTable, false, true},   {S::WaterTables, true, true},
        {S::ExcessRatios, false, true},     {S::ExcessRatioLines, false, true},
        {S::PorePressure, true, false},     {S::PorePressureGeneral, true, false},
        {S::PorePressureRatios, false, true}, {S::GridSearch, true, false},
        {S::GridPoints, false, true},       {S::SearchDivision, true, false},
        {S::TrialCentres, false, true},     {S::SingleCircle, true, false},
        {S::Forces, false, true},           {S::NoncircularSurfaces, true, true},
        {S::ThreeD, true, false},           {S::ThreeDEllipse, true, false},
        {S::ThreeDEndPlanes, true, false},  {S::SurchargeLoads, false, true},
        {S::LineLoads, false, true},        {S::Reliability, false, true},
    };
    return helps;
}

HelpTopicRef helpTopicOf(HelpBook book, int c)
{
    for (const ScreenHelp &h : screenHelps()) {
        if (code(h.code) != c)
            continue;
        const bool screens = book == HelpBook::Screens ? h.screenTopic : !h.tableTopic;
        return {screens ? HelpBook::Screens : HelpBook::Tables, h.code};
    }
    return {};
}

std::vector<GroupLabel> doneLabelsOf(int c)
{
    if (c == code(ScreenCode::Reliability))
        return {{input, "lblReliability"}};
    const DataGroup *g = dataGroup(c);
    return g ? g->done : std::vector<GroupLabel>{};
}

} // namespace zovek

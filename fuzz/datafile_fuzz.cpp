// The data file as Old reads it, followed by everything that shows what was read: every item
// list and its items' tables, every other table, the reliability editor, the default grid and
// the writer. No bytes may crash, hang or reach past an array in any of them.
#include "grids/ItemList.h"
#include "grids/Reliability.h"
#include "grids/TableEditor.h"
#include "input/DataFile.h"
#include "input/DefaultGrid.h"
#include "platform/core/RunFault.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace zovek;

namespace {

using S = ScreenCode;
constexpr ScreenCode kListCodes[] = {S::BoundaryLines, S::RadiusZones, S::WaterTables, S::NoncircularSurfaces};
// The tables the input screen and its dialogs open directly, with the count each is opened with.
struct DirectTable {
    ScreenCode code;
    InputValue Problem::*count; // null: the three grid points
};
constexpr DirectTable kTables[] = {
    {S::Seismic, &Problem::NCASE},       {S::Soils, &Problem::NSOIL},          {S::MainWaterTable, &Problem::NPWT},
    {S::ExcessRatios, &Problem::NSDP},   {S::ExcessRatioLines, &Problem::NLRU}, {S::PorePressureRatios, &Problem::NSDP},
    {S::GridPoints, nullptr},            {S::TrialCentres, &Problem::NSRCH},   {S::Forces, &Problem::NFO},
    {S::SurchargeLoads, &Problem::NSL},  {S::LineLoads, &Problem::NLDL}};

// A refused access (an index past its array, a text where a count is needed) is how the
// editors stop on values they cannot show; the forms catch it the same way.
template <class Step>
void guarded(Step step)
{
    try {
        step();
    } catch (const RunFault &) {
    }
}

void showTable(ProgramState &s, const Problem &p)
{
    guarded([&] { buildTable(openTable(s), p); });
}

void showLists(Problem &p, ProgramState &s)
{
    for (const ScreenCode code : kListCodes) {
        guarded([&] {
            openList(code, p, s);
            const ListShape shape = openListEditor(s);
            const ListView view = buildList(shape, s);
            // Every item past the 50th is refused alike, so one of them stands for the rest.
            for (int row = 1; row <= std::min(shape.rows, 51); ++row) {
                bool opened = false;
                guarded([&] { opened = openListItem(shape, view.cells, row, view.topRow, p, s).opened; });
                if (opened)
                    showTable(s, p);
            }
        });
    }
}

void showTables(Problem &p, ProgramState &s)
{
    for (const DirectTable &t : kTables) {
        s.InputScreenCode = t.code;
        s.TableCols = std::int16_t(tableLayout(t.code, p.UNIT).headers.size());
        s.TableRows = t.count ? p.*t.count : InputValue::int16(3);
        showTable(s, p);
    }
    s.TableRows = p.NSOIL;
    guarded([&] { buildReliability(openReliability(s), p, s); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One model and state for the whole run, built afresh in place for each input: a new
    // allocation of this size costs the sanitizer a fresh mapping every time.
    static const auto problem = std::make_unique<Problem>();
    static const auto state = std::make_unique<ProgramState>();
    std::destroy_at(problem.get());
    std::construct_at(problem.get());
    std::destroy_at(state.get());
    std::construct_at(state.get());
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const ReadResult r = readDataFile(bytes, *problem);
    if (r.ok() != r.message.empty())
        std::abort();
    // Kept between inputs, as its storage is.
    static std::string out;
    out.clear();
    writeDataFile(*problem, out);
    if (!r.ok())
        return 0;
    showLists(*problem, *state);
    showTables(*problem, *state);
    guarded([&] { defaultGrid(*problem); });
    out.clear();
    writeDataFile(*problem, out);
    return 0;
}

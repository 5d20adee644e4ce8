#pragma once
// The tabular report of one model: the dispatcher that picks the blocks of an
// output item or of the report switches, and every section writer (input,
// sections and pile properties, soil data and p-y curves, results). The
// writer reads the model and appends mark-up (ReportFormat.h); it changes
// nothing.

#include "document/Preferences.h"
#include "model/Codes.h"
#include "platform/core/Unit.h"
#include "views/output/report/NumberFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vexal::Data
{
class XebData;
class RuzXebResult;
} // namespace Vexal::Data
class CXebDoc;

namespace Vexal
{

// Output items of the text report: names for the output explorer's codes as numbers
// (aliases of Data::ExplorerItem, whose titles are in model/ExplorerItems.h).
enum ReportItem : int
{
    ReportNone = 0,
    ReportAllInputAndResults = Data::ToStored(Data::ExplorerItem::AllInputAndResults),
    ReportAllInput = Data::ToStored(Data::ExplorerItem::AllInput),
    ReportTitles = Data::ToStored(Data::ExplorerItem::OutTitles),
    ReportGeneral = Data::ToStored(Data::ExplorerItem::OutGeneralData),
    ReportConvergence = Data::ToStored(Data::ExplorerItem::OutConvergenceControl),
    ReportPartialFactors = Data::ToStored(Data::ExplorerItem::OutPartialFactors),
    ReportNodeLevels = Data::ToStored(Data::ExplorerItem::OutNodeLevels),
    ReportSoil = Data::ToStored(Data::ExplorerItem::OutSoilData),
    ReportModificationFactors = Data::ToStored(Data::ExplorerItem::OutModificationFactors),
    ReportMomentCurvature = Data::ToStored(Data::ExplorerItem::OutMomentCurvature),
    ReportSections = Data::ToStored(Data::ExplorerItem::OutSections),
    ReportPileProperties = Data::ToStored(Data::ExplorerItem::OutPileProperties),
    ReportGroundwater = Data::ToStored(Data::ExplorerItem::OutGroundwater),
    ReportPushoverData = Data::ToStored(Data::ExplorerItem::OutPushoverData),
    ReportLoads = Data::ToStored(Data::ExplorerItem::OutLoads),
    ReportRestraints = Data::ToStored(Data::ExplorerItem::OutRestraints),
    ReportSurcharges = Data::ToStored(Data::ExplorerItem::OutSurcharges),
    ReportGeometry = Data::ToStored(Data::ExplorerItem::GeometryAndInitialState),
    ReportResults = Data::ToStored(Data::ExplorerItem::Results),
};

// The report switches, numbered from 1 as the document keeps them (switch 10 is unused).
enum ReportSwitch : int
{
    SwitchNotes = 1,
    SwitchGeneral = 2,
    SwitchConvergence = 3,
    SwitchGeometry = 4,
    SwitchSoil = 5,
    SwitchLoads = 6,
    SwitchPushoverData = 7,
    SwitchRestraints = 8,
    SwitchSurcharges = 9,
    SwitchResults = 11,
    SwitchSections = 12,
    SwitchPartialFactors = 13,
    SwitchPileProperties = 14,
};

using ReportSwitches = std::array<std::uint8_t, 14>;

struct ReportContext
{
    const Data::XebData* model = nullptr;
    const Data::CUnit* units = nullptr;
    Util::CFormat decimal{6, 1e-30};     // the preferred decimal places
    Util::CFormat engineering{6, 1e-30}; // the preferred significant figures: most numbers
    int outputItem = ReportNone;
    ReportSwitches switches{};
    bool automation = false;       // the program runs as an automation server
    bool stripes = false;          // alternate rows striped
    std::vector<int> nodeSections; // distinct section numbers of the node list, in node order

    bool Switch(int number) const
    {
        return number >= 1 && number <= 14 && switches[static_cast<size_t>(number - 1)] != 0;
    }
};

// A context for a document: its model, units and node sections, the number formats of
// the program's preferences, and its output item and report switches.
ReportContext MakeReportContext(const CXebDoc& doc, bool automation, bool stripes);

class ReportWriter
{
public:
    explicit ReportWriter(const ReportContext& ctx);

    // The whole report of the context's output item and switches.
    std::string WriteOutput();

    // The sections, each appended to the report.
    void WriteAllInput();
    void WriteTitles();
    void WriteGeneralData();
    void WriteConvergenceControl();
    void WritePartialFactors();
    void WriteCalculatedKqKc();
    void WriteModificationFactors();
    void WriteGroundwater();
    void WritePushoverData();
    void WriteAppliedLoads();
    void WriteRestraints();
    void WriteSurcharges();
    void WriteGeometry();
    void WriteResults();
    void WritePushoverResults();
    void WriteSections();
    void WritePileProperties();
    void WriteMomentCurvatureCurves();
    // part 0: the soil input; part 1: the calculated p-y curves, layered-soil
    // adjustments and API sand coefficients of a generated-curve analysis.
    void WriteSoilData(int part);
    // The soil input, then the calculated Kq and Kc.
    void WriteSoilInputAndKqKc();

    const std::string& Report() const { return m_report; }

    // A column of a report table: its title and the quantity its values are in. The
    // unit row and the values of the column both come from the quantity.
    struct Column
    {
        std::string_view title;
        Data::Quantity quantity{};
    };

private:
    const Data::XebData& M() const { return *m_ctx.model; }
    // The factor and the "[unit]" label of a quantity; the label of DIM_NONE is empty.
    double F(Data::Quantity q) const;
    std::string U(Data::Quantity q) const;
    std::string N(double v) const { return Zarn::StringFrom(v, m_ctx.engineering); }
    // A stored value in the engineering format, in the unit of its quantity.
    std::string Q(double stored, Data::Quantity q) const { return N(stored * F(q)); }
    // A figure of the iteration history: as Q, but never in scientific notation (and a
    // value that is not zero never as zero).
    std::string Figure(double stored, Data::Quantity q) const;
    void Heading(std::string_view text);
    void Line(std::string_view text);
    void Blank();
    void Open(int columns, const std::vector<int>* widths = nullptr);
    void Close();
    void Row(int index); // a data row striped by its 0-based index
    void HeadRow();      // a heading row: never striped
    void EndRow();
    void Head(std::string_view text, int style, int span = 1);
    void Data(std::string_view text, int style = 0, int span = 1);
    void Titles(const std::vector<std::string_view>& titles, int style);
    void Units(const std::vector<Data::Quantity>& units, int style);
    // The title row and the unit row of the columns.
    void ColumnHeads(const std::vector<Column>& columns);
    // Heading, title row and unit row of the columns.
    void StandardTable(std::string_view heading, const std::vector<Column>& columns);

    // One increment's results, step by step; stop becomes true where the results end.
    void WriteResultsIncrement(int k, bool& stop);
    void WritePushoverPointLine(int k);
    void WriteIterationHistory(const Data::RuzXebResult& res);
    // The termination note of a failed increment: true when the increment failed.
    bool WriteTermination(const Data::RuzXebResult& res);
    void WriteNodeResults(const Data::RuzXebResult& res);
    void WriteExtremeValues(int k);
    void WriteRestraintForces(const Data::RuzXebResult& res);
    void WriteSoilInput();
    void WriteSoilCalculated();
    void WriteCurveTables(bool specified, bool skipNodes);

    ReportContext m_ctx;
    std::string m_report;
    bool m_bStripe = false;
    bool m_bDisplacementControl = false;
};

// The report of a context in one call.
std::string WriteReport(const ReportContext& ctx);

} // namespace Vexal

#pragma once
// Import of a model from the plain text file that other programs write: one value
// per line for titles, general data, convergence control and partial factors, then
// tab-separated tables of sections, nodes, soils, groundwater, loads, restraints
// and surcharges. The whole file is read and checked before the model is touched:
// a refused file changes nothing.

#include "model/PartialFactor.h"
#include "model/XebData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Xeb
{

// A file's content, converted to stored (SI) values with the model's unit set.
struct CImportedModel
{
    std::string jobNumber, jobTitle, subTitle, calcHeading;
    int soilModel = 0; // 0 elastic-plastic, 1 specified p-y curves, 2 generated p-y curves
    double soilEFactor = 0.0;
    int numIncrements = 0;
    int incrementType = 0;
    int maxIterations = 0;
    double dispTolerance = 0.0;
    double pressureTolerance = 0.0;
    double damping = 0.0;
    double maxIncrementalDisp = 0.0;
    std::optional<Vexal::Data::RuzXebPartialFactor> partialFactors; // when line 12 is "TRUE"

    std::vector<Vexal::Data::RuzPileSect> sections;
    std::vector<Vexal::Data::RuzXebPile> nodes; // width and stiffness are set on applying
    std::vector<Vexal::Data::RuzXebSoil> soils;
    std::vector<Vexal::Data::RuzCurve> curves;
    std::vector<Vexal::Data::CRuzWater> water;
    std::vector<Vexal::Data::RuzLoadData> loads;
    std::vector<Vexal::Data::RuzPointData> restraints;
    std::vector<Vexal::Data::RuzXebSurcharge> surcharges;
};

// Reads the text of an import file (LF or CR LF line ends). False, with the reason,
// when the file is refused: a soil model code other than 1 to 3, a soil type outside
// 1 to 6, a negative count, or a table line with fewer fields than its table needs.
bool ParseImportText(std::string_view text, const Vexal::Data::CUnit& units, CImportedModel& out,
                     std::string& reason);

// Puts parsed content into the model (and, for a new partial-factor set, into the
// library): the sections after the model's own, the nodes naming the file's sections
// among them, and no results. False, with the reason and nothing changed, when a node
// names a section that the file does not give.
bool ApplyImport(const CImportedModel& in, Vexal::Data::XebData& model,
                 std::vector<Vexal::Data::RuzXebPartialFactor>& library, std::string& reason);

// What an analysis of the model reads that an import text cannot give, where the model
// holds other than a new model does (the load case, modification factors, the pushover
// analysis and its targets, the layered-soil adjustment, ...): an import keeps it. Empty
// for a new model.
std::vector<std::string> KeptByImport(const Vexal::Data::XebData& model);

// Reads, checks and applies a file; nothing changes unless it returns true.
bool ImportTextFile(const std::string& path, Vexal::Data::XebData& model,
                    std::vector<Vexal::Data::RuzXebPartialFactor>& library, std::string& reason);

// The leading number of a text as the import reads it: blanks skipped, then an
// optional sign and a number; 0 when the text starts with no number. Never
// depends on the locale.
int LeadingInt(std::string_view text);
double LeadingDouble(std::string_view text);

} // namespace Xeb

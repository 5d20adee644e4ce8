/*
 * Each public method runs its work through Run or Edit, which hand it a CCall on the document
 * named by m_doc, so New or Open must first give the object a document. New and Open take their
 * handle from the host and replace m_doc only on success, and Close sets it back to 0. Save writes
 * to m_sPath, which New, Open and SaveAs set. Edit is for changes an analysis reads; Run is for
 * reads, runs, exports, titles and units.
 */
#pragma once
// The automation object: the methods that other programs call, in process or over
// the session bus, to build a model, analyse it and read its results. Every method
// answers success or failure with a reason; values pass in the user's units of the
// document's model, indexes count from 1.

#include "app/automation/AutoHost.h"

#include <cstdint>
#include <string>

namespace Vexal::Data
{
// Declared here only so ExtremeNode and ExtremeLevel can name it without the header that defines
// it.
enum class ResultQuantity; // model/ResultExtremes.h
}

namespace Xeb
{

// The outcome of one call: success, failure with its reason, or the "false"
// success of Show.
struct AutoResult
{
    // Ok is the first enumerator and the default, so a value-initialised AutoResult, as Success
    // returns, is a success with an empty reason.
    enum Code
    {
        Ok,
        Fail,
        // In the code shown, only Show returns this, with an empty reason; Succeeded counts it as
        // success, so a caller that only checks Succeeded cannot tell it from Ok.
        OkFalse,
    };
    Code code = Ok;
    std::string reason;

    // True for both Ok and OkFalse; only Fail is a failure.
    bool Succeeded() const { return code != Fail; }
    static AutoResult Success() { return {}; }
    // Aggregate initialisation: the reason is moved into the result, not copied again.
    static AutoResult Failure(std::string why) { return {Fail, std::move(why)}; }
};

class CXebAuto
{
public:
    // The host is held by reference, so it must outlive this object; documents are opened, found
    // and closed through it.
    explicit CXebAuto(IAutomationHost& host) : m_host(host) {}
    CXebAuto(const CXebAuto&) = delete;
    CXebAuto& operator=(const CXebAuto&) = delete;

    // The document this object works on (0: none) and the remembered path.
    DocHandle Document() const { return m_doc; }
    // New appends ".xbw" when neither ".xbw" nor ".json" appears anywhere in the path, so "pile"
    // becomes "pile.xbw" while "pile.json.old" stays as given.
    const std::string& RememberedPath() const { return m_sPath; }

    // ---- connection test (single precision) -------------------------------------------
    AutoResult Add(double a, double b, double* result);
    // Like Add, each operand is cast to float before the operation, so the result carries
    // single-precision rounding: Add(0.1, 0.2) does not give the double 0.3.
    AutoResult Subtract(double a, double b, double* result);
    AutoResult Multiply(double a, double b, double* result);
    AutoResult Divide(double a, double b, double* result);

    // ---- files, run, titles, general data ------------------------------------------------
    AutoResult New(const std::string& path);
    // status is -1 until the open succeeds, then 0 for a full read or 1 when the document reports
    // it was read only in part; on failure m_doc and m_sPath keep their old values.
    AutoResult Open(const std::string& path, std::int16_t* status);
    AutoResult Save();
    // m_sPath takes the new path before the save runs, so it keeps that path even when the save
    // fails.
    AutoResult SaveAs(const std::string& path);
    // The host is asked to close only a handle it still finds; m_doc becomes 0 either way, so
    // Close always succeeds.
    AutoResult Close();
    AutoResult DeleteResults();
    AutoResult Show();
    AutoResult UpdateViews();
    // Runs through Run, not Edit. It is refused without running when the node list disagrees with
    // the levels, naming at most three disagreements and counting the rest; it is also refused
    // when the engine refuses, when no first-increment results exist, or when the results are
    // unsound, and only in that last case do results stay.
    AutoResult Analyse();
    AutoResult SetJobNumber(const std::string& text);
    AutoResult SetJobTitle(const std::string& text);
    AutoResult SetInitials(const std::string& text);
    AutoResult SetSubTitle(const std::string& text);
    AutoResult SetCalcHeading(const std::string& text);
    AutoResult SetNotes(const std::string& text);
    // Soil model, increment type and analysis type are each checked against the codes the analysis
    // knows; a refusal lists every known code with its name, such as "1 (standard) or 2
    // (pushover)".
    AutoResult SetSoilModel(std::int16_t model);
    AutoResult SetSoilEFactor(double factor);
    AutoResult SetIncrementType(std::int16_t type);
    AutoResult SetNumIncrements(std::int16_t count);
    AutoResult SetAnalysisType(std::int16_t type);
    // count is set to 0 before the call, so a failed call leaves 0.
    AutoResult GetNumIncrements(std::int16_t* count);

    AutoResult DeleteAllNodes();
    AutoResult SetPileToeLevel(double level);
    AutoResult GetPileToeLevel(double* level);

    // Accepted only from ConvergenceLimits::kMinIterations to Engine::kMaxIterations, both ends
    // included.
    AutoResult SetMaxIterations(std::int16_t count);
    // Displacement, pressure and incremental-displacement values come in the user's units and are
    // stored in SI; like the damping coefficient, any non-finite value or one below the analysis's
    // least is refused, and the message shows that least value in the user's units.
    AutoResult SetDisplacementTolerance(double tolerance);
    AutoResult SetPressureTolerance(double tolerance);
    AutoResult SetDampingCoefficient(double coefficient);
    AutoResult SetMaxIncrementalDisplacement(double displacement);

    // ---- nodes, loads, sections by node ---------------------------------------------------
    AutoResult GetNumNodes(std::int16_t* count);
    AutoResult GetNodeLevel(std::int16_t node, double* level);
    AutoResult AddNode(double level, std::int16_t section);
    AutoResult SetNodeSection(std::int16_t node, std::int16_t section);
    AutoResult DeleteNode(std::int16_t node);
    AutoResult GetNodeWidth(std::int16_t node, double* width);
    AutoResult GetNodeEI(std::int16_t node, double* ei);
    AutoResult GetNumLoads(std::int16_t* count);
    AutoResult AddNodeLoad(std::int16_t node, double force, double moment, double soilDisplacement);
    AutoResult AddNodeLoadWithType(std::int16_t node, double force, double moment,
                                   double soilDisplacement, std::int16_t effect, std::int16_t type);
    AutoResult SetNodeLoad(std::int16_t node, double force, double moment, double soilDisplacement);
    AutoResult DeleteLoad(std::int16_t index);
    AutoResult DeleteAllLoads();
    AutoResult GetNumSections(std::int16_t* count);
    AutoResult SetSection(std::int16_t index, const std::string& name, double unused, double width,
                          double ei);
    AutoResult Reserved();
    AutoResult DeleteAllSections();

    // ---- soils, p-y curves, groundwater ---------------------------------------------------
    AutoResult GetNumSoils(std::int16_t* count);
    AutoResult GetSoilTopLevel(std::int16_t index, double* level);
    AutoResult SetSoilAtNode(std::int16_t topNode, double e, double unitWeight, double cohesion,
                             double gradient);
    AutoResult SetSoilE(std::int16_t index, double e);
    AutoResult SetSoilCohesion(std::int16_t index, double cohesion);
    AutoResult SetSoilFrictionAngle(std::int16_t index, double angle);
    AutoResult SetSoilCohesionGradient(std::int16_t index, double gradient);
    AutoResult DeleteSoil(std::int16_t index);
    AutoResult DeleteAllSoils();
    AutoResult AddPYCurve(double p1, double y1, double p2, double y2, double p3, double y3,
                          double p4, double y4, double p5, double y5, double p6, double y6);
    AutoResult SetPYCurve(std::int16_t index, double p1, double y1, double p2, double y2, double p3,
                          double y3, double p4, double y4, double p5, double y5, double p6,
                          double y6);
    AutoResult DeleteAllPYCurves();
    AutoResult GetNumWaterPoints(std::int16_t* count);
    AutoResult SetWaterPoint(double level, double pressure, double unitWeight);
    AutoResult GetWaterPressureAtLevel(double level, double* pressure);
    AutoResult GetWaterPressureAtNode(std::int16_t node, double* pressure);
    AutoResult DeleteWaterPoint(std::int16_t index);
    AutoResult DeleteAllWaterPoints();

    // ---- results -------------------------------------------------------------------------------
    AutoResult GetMaxDeflection(double* value);
    AutoResult GetNodeDeflection(std::int16_t node, double* value);
    AutoResult GetNodeRotation(std::int16_t node, double* value);
    AutoResult GetNodeShear(std::int16_t node, std::int32_t below, double* value);
    AutoResult GetNodeMoment(std::int16_t node, std::int32_t below, double* value);
    AutoResult GetMaxMoment(double* value);
    AutoResult GetMaxShear(double* value);
    AutoResult GetNodePressure(std::int16_t node, double* value);

    // ---- import and exports --------------------------------------------------------------------
    AutoResult ImportData(const std::string& path);
    // Both text exports write the results item; this one turns on every report switch, while
    // ExportTabularOutput turns none on.
    AutoResult ExportTextOutput(const std::string& path);
    AutoResult ExportTabularOutput(const std::string& path);
    // increment counts from 1 here and goes on to the exporter as increment - 1; like every
    // export, a path that is an open document's file, or its working copy or backup, is refused.
    AutoResult ExportResultCurve(const std::string& path, std::int16_t quantity,
                                 std::int16_t increment);
    AutoResult ExportPushoverCurve(const std::string& path);
    AutoResult ExportPYCurve(const std::string& path, std::int16_t node);
    // Each nonzero flag turns on its report switch, and the output item is ReportNone, so only the
    // flags decide what the report holds.
    AutoResult ExportOutputSelection(const std::string& path, std::int32_t notes,
                                     std::int32_t generalData, std::int32_t convergence,
                                     std::int32_t partialFactors, std::int32_t soilData,
                                     std::int32_t sections, std::int32_t pileProperties,
                                     std::int32_t loads, std::int32_t pushoverData,
                                     std::int32_t restraints, std::int32_t surcharges,
                                     std::int32_t geometry, std::int32_t results);
    // An empty path is refused; each nonzero flag shows one plot.
    AutoResult ExportGraphicalOutput(const std::string& path, std::int32_t displacements,
                                     std::int32_t rotations, std::int32_t soilPressure,
                                     std::int32_t bendingMoment, std::int32_t shearForce);

    AutoResult SetSoilKq(std::int16_t index, double kq);
    AutoResult SetSoilKc(std::int16_t index, double kc);
    AutoResult AddRestraintAtNode(std::int16_t node, double lateral, double rotational);
    AutoResult SetRestraintAtNode(std::int16_t index, std::int16_t node, double lateral,
                                  double rotational);
    AutoResult DeleteRestraint(std::int16_t index);
    AutoResult GetNumRestraints(std::int16_t* count);

    AutoResult GetNumModificationFactors(std::int16_t* count);
    AutoResult AddModificationFactor(double level, double factor, std::int16_t* status);
    AutoResult GetModificationFactor(std::int16_t index, double* level, double* factor,
                                     std::int16_t* status);
    AutoResult DeleteModificationFactor(std::int16_t index, std::int16_t* status);
    AutoResult SetModificationFactor(std::int16_t index, double level, double factor,
                                     std::int16_t* status);

    AutoResult GetMaxMomentNode(std::int16_t* node);
    AutoResult GetMaxShearNode(std::int16_t* node);
    AutoResult GetMaxDeflectionNode(std::int16_t* node);
    AutoResult GetMaxRotationNode(std::int16_t* node);
    AutoResult GetMaxMomentLevel(double* level);
    AutoResult GetMaxShearLevel(double* level);
    AutoResult GetMaxDeflectionLevel(double* level);
    AutoResult GetMaxRotationLevel(double* level);

    // ---- input by level
    // --------------------------------------------------------------------------
    AutoResult AddLoadAtLevel(double level, double force, double moment, double soilDisplacement);
    AutoResult SetLoadAtLevel(std::int16_t index, double level, double force, double moment,
                              double soilDisplacement);
    AutoResult AddRestraintAtLevel(double level, double lateral, double rotational);
    AutoResult SetRestraintStiffness(std::int16_t index, double lateral, double rotational);
    AutoResult AddSoilLayer(double topLevel, double e, double unitWeight, double cohesion,
                            double gradient);
    AutoResult SetSoilLayer(std::int16_t index, double topLevel, double e, double unitWeight,
                            double cohesion, double gradient);
    AutoResult AddPilePropertyLevel(double level, std::int16_t section);
    AutoResult SetPilePropertyLevel(std::int16_t index, double level, std::int16_t section);
    AutoResult DeletePilePropertyLevel(std::int16_t index);
    AutoResult DeleteAllPilePropertyLevels();

    // ---- units
    // -----------------------------------------------------------------------------------
    AutoResult SetLengthUnit(const std::string& unit);
    AutoResult SetDisplacementUnit(const std::string& unit);
    AutoResult SetStressUnit(const std::string& unit);
    AutoResult SetForceUnit(const std::string& unit);
    AutoResult GetLengthUnit(std::string* label);
    AutoResult GetDisplacementUnit(std::string* label);
    AutoResult GetStressUnit(std::string* label);
    AutoResult GetForceUnit(std::string* label);

    AutoResult GenerateNodes();

private:
    // The context of one call: Model() and Doc() give the document's model and document, and In()
    // converts a value from the user's units to stored SI.
    class CCall;
    // Runs a call's work on the object's document: a refusal (or any exception) is the
    // call's failure, with its reason.
    template <class Fn> AutoResult Run(Fn&& fn);
    template <class Fn> AutoResult RunWithStatus(std::int16_t* status, Fn&& fn);
    // As Run, for a method that changes what an analysis reads (general data, convergence
    // control, nodes, sections, loads, restraints, soils, p-y curves, groundwater,
    // modification factors, the pile by level, an import): once the call has made its
    // change, the model's results go with the input that made them. Titles, units and
    // what no analysis reads go through Run and keep them.
    template <class Fn> AutoResult Edit(Fn&& fn);
    template <class Fn> AutoResult EditWithStatus(std::int16_t* status, Fn&& fn);
    // The unit is set on a copy of the model's unit set, and the model changes only when the
    // string names a unit of that dimension; it runs through Run, so results are kept.
    AutoResult SetUnit(int dimension, const std::string& unit);
    // The label is cleared first, so a failed call leaves it empty.
    AutoResult GetUnit(int dimension, std::string* label);
    // The six title setters pass a CTitles member function here, which applies it through Run.
    AutoResult SetTitle(void (Vexal::Data::CTitles::*setter)(const std::string&),
                        const std::string& text);
    AutoResult ExtremeNode(Vexal::Data::ResultQuantity quantity, std::int16_t* node);
    AutoResult ExtremeLevel(Vexal::Data::ResultQuantity quantity, double* level);
    AutoResult NodeResult(std::int16_t node, double* value, int dimension,
                          double (*get)(const Vexal::Data::RuzXebNodeResult&));

    IAutomationHost& m_host;
    // 0 means no document; only a successful New or Open sets it, and Close resets it.
    DocHandle m_doc = 0;
    std::string m_sPath;
};

} // namespace Xeb

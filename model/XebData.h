#pragma once
// The model root: every record list and single record of one pile model, the
// results of the last analysis, and the quantities derived from them.

#include "model/Actions.h"
#include "model/Converge.h"
#include "model/FileVocabulary.h"
#include "model/General.h"
#include "model/Numbering.h"
#include "model/PartialFactor.h"
#include "model/Pile.h"
#include "model/PlatformRecords.h"
#include "model/Pushover.h"
#include "model/ResultExtremes.h"
#include "model/Results.h"
#include "model/Soil.h"
#include "platform/sections/ConcCode.h"
#include "platform/sections/MatHelpers.h"
#include "platform/sections/Materials.h"
#include "platform/sections/Section.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vexal::Data
{

class XebData : public Vexal::CModelData
{
public:
    static constexpr int kDataVersion = 17;
    static constexpr int kFileVersion = 1;
    static constexpr int kDefaultConcreteCode = 7;

    XebData();
    ~XebData() override = default;
    XebData& operator=(const XebData&) = delete;

    // A copy of the whole model, for work that must leave this one as it is (the engine
    // tries the pile at other node counts on a copy). Never copied otherwise: one model
    // root belongs to one document.
    std::unique_ptr<XebData> Copy() const;

    // Record count of an input item (ExplorerItem 6 to 16; 0 for any other number).
    int GetRecordCount(int item) const override;

    // ---- the results of the last analysis -------------------------------------------
    // What an analysis makes and every view, getter, report and save shows beside the
    // input: the increments (or the pushover trials), the pushover points, the API sand
    // coefficients and, with generated p-y curves, the curves the run generated. They go
    // together: whoever drops results drops them here. (The batch test's reference results,
    // m_vStoredResults, are not the model's results.)
    bool HasResults() const;
    void ClearResults();

    // ---- records by their 1-based numbers (nullptr outside the list) ----------------
    const RuzXebPile* FindNode(int number) const { return FindByNumber(m_vNodes, number); }
    RuzXebPile* FindNode(int number) { return FindByNumber(m_vNodes, number); }
    const RuzPileSect* FindSection(int number) const { return FindByNumber(m_vSections, number); }
    RuzPileSect* FindSection(int number) { return FindByNumber(m_vSections, number); }
    const RuzXebSoil* FindStratum(int number) const { return FindByNumber(m_vSoils, number); }
    RuzXebSoil* FindStratum(int number) { return FindByNumber(m_vSoils, number); }
    // A material of a section by its kind (Design::MatConcrete, MatSteel, MatRebar) and
    // number; nullptr for another kind or a number outside that list.
    const Design::CMat* FindMaterial(int kind, int number) const;

    // ---- pile width and bending stiffness ----------------------------------------
    // Sections are the one home of width and EI. Pile levels (input by level) and nodes
    // keep copies, written only here (UpdateWidthAndEI, and CopySectionWidthAndEI for a
    // record being built); the engine reads the nodes' section through GetWidthAtNode and
    // GetEIAtNode, not the copies.
    //
    // A section's width and EI are computed once and kept until SectionsEdited: every
    // edit of a section or a material (tables, dialogs, automation, loading, undo) calls it.
    //
    // Of a section by its number (from 1); 0 for a number outside the section list.
    double GetSectionWidth(int number) const;
    double GetSectionEI(int number) const;
    // Of a section record (one of the list, or one being edited).
    double GetSectionWidth(const RuzPileSect& section) const;
    double GetSectionEI(const RuzPileSect& section) const;
    // What leaves a composed section (number from 1) without stiffness when one of its
    // references names nothing: the component's material or a bar's grade that neither
    // the model's materials nor its design code hold, as the stiffness looks them up (the
    // section's own MissingReference). name is what the reference was given as, when it is
    // known: the model's material of that number, or for bars of no grade the first grade
    // their bar inputs name that names nothing. None for an explicit section, one outside
    // the list, one whose first component is of no material of stiffness, or one whose
    // references are all found.
    struct MissingSectionReference
    {
        int component = 0; // 1-based
        int materialType = 0;
        bool barGrade = false;
        int number = 0;
        std::string name;
    };
    std::optional<MissingSectionReference> MissingReferenceOf(int number) const;
    // Of the section that a node holds; 0 for an index outside the node list or
    // a section number outside the section list.
    double GetWidthAtNode(int node) const;
    double GetEIAtNode(int node) const;
    // Writes the width and bending stiffness of the pile's section (0 for a section
    // number outside the list) into a pile level's or node's copy.
    void CopySectionWidthAndEI(RuzXebPile& pile) const;
    // Computes the sections' width and bending stiffness again and refreshes the copies of
    // the pile levels (input by level) and of every node.
    void UpdateWidthAndEI();
    // A section or a material changed: widths and EIs are computed again when next read.
    void SectionsEdited() const
    {
        m_vStiffness.clear();
        m_pMaterialHelpers.reset();
    }

    // ---- soil strata and nodes ---------------------------------------------------
    // 1-based number of the stratum that holds the node; 0 in soil mode 1,
    // without strata, or above the first stratum's top node.
    int GetSoilIndexAtNode(int node) const;
    bool IsNodeInApiSand(int node) const;
    bool HasApiSandNode() const;
    bool AreAllSoilNodesInApiSand() const;
    bool HasCalculatedKqKc() const;
    // Append (node index, stratum number) for API sand nodes whose design
    // friction angle is below 20, in [20, 29), above 40; true when any.
    bool FindApiSandNodesPhiBelow20(std::vector<std::pair<int, int>>& out) const;
    bool FindApiSandNodesPhi20To29(std::vector<std::pair<int, int>>& out) const;
    bool FindApiSandNodesPhiAbove40(std::vector<std::pair<int, int>>& out) const;

    // ---- earth-pressure coefficients ----------------------------------------------
    // Brinch Hansen's depth ratio, Kq and Kc of a node in a stratum (number from
    // 1) from the stratum's design friction angle. Outputs 0 for a stratum
    // number outside the strata.
    void CalcKqKc(int node, int stratum, double& depthRatio, double& kq, double& kc) const;
    // phi in radians. A friction angle of 0 (or below) is taken as 1e-6 rad so
    // that the coefficients stay finite.
    void CalcBrinchHansenCoefficients(int node, double phi, double& depthRatio, double& kq,
                                      double& kc) const;

    // ---- actions at a node -----------------------------------------------------------
    double GetSoilDisplacementAtNode(int node) const;
    double GetWaterPressureAtNode(int node) const;
    double GetWaterPressureAtLevel(double level) const;

    // ---- envelopes of results over increments 0 to k (node -1: all nodes; both sides of
    // each node, ExtremesOfResults) ----------------------------------------------------
    double GetMaxDeflection(int node, int k) const;
    double GetMinDeflection(int node, int k) const;
    double GetMaxRotation(int node, int k) const;
    double GetMinRotation(int node, int k) const;
    double GetMaxMoment(int node, int k) const;
    double GetMinMoment(int node, int k) const;
    double GetMaxShear(int node, int k) const;
    double GetMinShear(int node, int k) const;

    // ---- materials ---------------------------------------------------------------------
    // The concrete design code named by the general data.
    Design::CConcCode GetConcCode() const;
    void LoadCodeMaterials(const Design::CConcCode& code);
    void FillBarSizes(Util::CBarHelper& bars) const;
    // kind: 2 concrete, 1 steel, -2 both.
    // The code's grades with those the model's materials use marked ("C30*", numbered as
    // the material), then the model's other materials: linear in the materials.
    void FillMaterialGrades(Util::CGradeHelper& grades, int kind) const;
    // The model's rebar materials in the sections' grade list; a material that bears the
    // name of a grade of the design code is listed as that grade, with the code's values.
    void FillRebarGrades(Util::CRebarHelper& rebars) const;
    // The grade of the design code that stands for a rebar material of this name in the
    // sections' grade list (FillRebarGrades): the first whose tag is the name; none when the
    // code has no such grade.
    std::optional<Design::CMatRebar> CodeRebarGradeNamed(const std::string& name) const;
    // Gives each rebar material named as a grade of the design code the values of that grade,
    // which the sections take for it (modulus, strength, strain, density, thermal coefficient,
    // bar type and label), so that the model holds, shows and writes what an analysis uses.
    // Returns each material whose values were not the code's, as it was.
    std::vector<Design::CMatRebar> TakeCodeRebarGradeValues();
    bool MergeSectionMaterials(CSection& section);

    void SetPartialFactor(const RuzXebPartialFactor& pf) { m_PartialFactor = pf; }

    // ---- the user's units -----------------------------------------------------------------
    // Takes a new unit set; the figures that the results hold in the user's units (the
    // iteration lines' maximum incremental displacements) are converted into it.
    void ChangeUnits(const CUnit& units);

    // ---- units of the engine ------------------------------------------------------------
    // Flag 0: forces x 0.001, displacements x 1000; any other flag: back.
    // Prefer ScopedInternalUnits, which always scales back.
    void ScaleToInternalUnits(std::uint8_t flag);
    bool IsInInternalUnits() const { return m_nInternalScale > 0; }

    bool IsInputByNode() const { return m_General.IsInputByNode(); }
    SoilModel SoilMode() const { return m_General.GetSoilModel(); }

    std::vector<RuzXebSoil> m_vSoils;
    std::vector<RuzCurve> m_vPYCurves;
    std::vector<RuzPointData> m_vRestraints;
    std::vector<RuzXebSurcharge> m_vSurcharges;
    std::vector<RuzLoadData> m_vLoads;
    std::vector<CRuzWater> m_vWater;
    std::vector<RuzPileSect> m_vSections;
    std::vector<RuzXebPushoverData> m_vPushoverData;
    std::vector<RuzXebPushoverResult> m_vPushoverResults;
    std::vector<Design::CMatConc> m_vCodeConcreteGrades;
    std::vector<Design::CMatRebar> m_vCodeRebarGrades;
    std::vector<Design::CMatConc> m_vConcreteMaterials;
    std::vector<Design::CMatRebar> m_vRebarMaterials;
    std::vector<Design::CMatSteel> m_vSteelMaterials;
    std::vector<RuzXebResult> m_vResults;
    std::vector<RuzXebResult> m_vStoredResults;
    std::vector<RuzAPI21SandPYCoeffs> m_vApiSandCoeffs;
    // The values of the file this model was read from that the reading took by the file
    // format's rule, not as written, as the open named them ("Pile Section Data:
    // SecMemberType: missing; the field keeps its default 1"): a refusal of the data checks
    // repeats them, since one of them may be its cause. Never written; a save empties it.
    std::vector<std::string> m_vReadByRule;
    std::vector<CRuzMomentCurvature> m_vMomentCurvature;
    std::vector<CRuzXebModificationFactors> m_vModificationFactors;
    std::vector<RuzXebPile> m_vNodes;
    std::vector<RuzXebPile> m_vPileLevels;
    RuzXebGeneral m_General;
    RuzXebConverge m_Converge;
    RuzXebPartialFactor m_PartialFactor;
    RuzVersion m_Version;

private:
    XebData(const XebData&) = default;
    double Envelope(int node, int k, bool wantMax, ResultQuantity q) const;
    // Width and EI of a section about either bending axis (m_bBendingAxis picks one).
    struct SectionStiffness
    {
        std::array<double, 2> width{};
        std::array<double, 2> ei{};
    };
    std::optional<SectionStiffness> StiffnessOf(const RuzPileSect* section) const;
    SectionStiffness ComputeStiffness(const RuzPileSect& section, const Util::CMatHelper& concrete,
                                      const Util::CMatHelper& steel,
                                      const Util::CRebarHelper& rebars) const;
    double WidthOf(const RuzPileSect* section) const;
    double EIOf(const RuzPileSect* section) const;
    bool FindApiSandNodes(std::vector<std::pair<int, int>>& out, int band) const;

    int m_nInternalScale = 0; // how many times the model was scaled in without scaling back
    // The width and EI of each section, in list order, while no section or material
    // changed; empty until first read. A list that moved or changed its length is
    // computed again whatever was said.
    mutable std::vector<SectionStiffness> m_vStiffness;
    mutable const RuzPileSect* m_pStiffnessOf = nullptr;
    // The materials and rebar grades as the stiffness computation reads them, built once
    // while no section or material changed (shared by copies, never changed in place).
    struct MaterialHelpers;
    mutable std::shared_ptr<const MaterialHelpers> m_pMaterialHelpers;
    std::shared_ptr<const MaterialHelpers> MakeMaterialHelpers() const;
};

// Scales a model to the engine's units for the life of the object and back
// when it ends, whatever the exit path (return or exception).
class ScopedInternalUnits
{
public:
    explicit ScopedInternalUnits(XebData& model) : m_model(model)
    {
        m_model.ScaleToInternalUnits(0);
    }
    ~ScopedInternalUnits() { m_model.ScaleToInternalUnits(1); }
    ScopedInternalUnits(const ScopedInternalUnits&) = delete;
    ScopedInternalUnits& operator=(const ScopedInternalUnits&) = delete;

private:
    XebData& m_model;
};

} // namespace Vexal::Data

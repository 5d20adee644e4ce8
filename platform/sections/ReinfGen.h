// Reinforcement generator base: primitive generators of bar groups from bar inputs,
// links, spacing and bend rules, and the regeneration of a section's bars.
#pragma once

#include "platform/sections/ConcCode.h"
#include "platform/sections/Section.h"

#include <string>
#include <vector>

namespace Vexal::Rebar
{

class CReinfGen
{
public:
    CReinfGen(const Data::Design::CConcCode& code = Data::Design::CConcCode(0, -1),
              int barDefinition = 0);
    virtual ~CReinfGen() = default;

    // Generates the reinforcement of one component (the program's generator decides how);
    // the base version regenerates the general groups from the bar inputs only.
    virtual bool GenSecComp(int mode, Data::CSecComp& comp);

    // Regenerates every concrete component of a section: GenSecComp, then the component's
    // bars are the bars of its general groups followed by those of its template groups.
    // False when some component failed (the others are still done).
    bool GenSec(Data::CSection& section);

    void SetDesignCode(const Data::Design::CConcCode& code) { m_code = code; }
    const Data::Design::CConcCode& DesignCode() const { return m_code; }
    void SetFy(double fy) { m_dFy = fy; }
    double Fy() const { return m_dFy; }
    void SetPos(double pos) { m_dPos = pos; }
    double Pos() const { return m_dPos; }
    int Mode() const { return m_nMode; }
    // The model's own rebar materials (numbered from 1), used with the code's grades to
    // turn a bar input's grade name into a grade number.
    void SetRebarMaterials(const std::vector<Data::Design::CMatRebar>& mats) { m_rebarMats = mats; }

    // Copies the component into the working component; false (and nothing changed) when it
    // has no defined outline.
    bool ResetSecComp(const Data::CSecComp& comp);
    const Data::CSecComp& WorkingComponent() const { return m_comp; }

    void setBarInput(const std::vector<Data::CBarInput>& inputs) { m_inputs = inputs; }
    const std::vector<Data::CBarInput>& BarInputs() const { return m_inputs; }
    // The general group list (groups generated from the bar inputs).
    const std::vector<Data::CBarGroup>& GeneralGroups() const { return m_general; }
    // Regenerates the general groups of component 0 of a section from the bar inputs.
    std::vector<Data::CBarGroup> getBars(const Data::CSection& section);

    // A default link on the working component: one zone over the whole member with the
    // component's link bar, when it has no zone.
    void SetDefaultLink();
    // Links of the working component: a zone without loops gets one outer loop inside the
    // cover. False when the outline is undefined.
    bool GenLinks();

    // Primitive generators: each appends groups for the current bar inputs (those of the
    // definitions they serve) to the general group list; false when one could not be made.
    bool generatePoints();
    bool generateLines();
    bool generateArcs();
    bool generateCircles();
    bool generatePerims(bool);
    bool GenCircle();
    // Elliptical outlines and beams are not supported: these make nothing.
    bool GenEllipse() { return true; }
    bool GenRectBeam() { return true; }

    // The layers of all current bar inputs with a definition.
    std::vector<Data::CBarInformation> getLayers(int definition, int) const;
    // A group with a layer's bar, bars per bundle and the current input's grade.
    Data::CBarGroup groupFromDefinition(const Data::CBarInformation& layer) const;

    // Minimum inner bend radius of the working component's link: 2l for l <= 16 mm, else 3.5l.
    double BarMinBend() const;
    // Minimum clear spacing of bundles: max(space, BarEquiv(d, k), aggregate + 5 mm, 20 mm).
    static double BarMinSpacing(double space, double d, double agg, int k, bool);

    // Outline of the working component at the current position (depth, top and bottom width,
    // centroid offsets).
    void SetDimensions(bool);
    double Depth() const { return m_dHd; }
    double TopWidth() const { return m_dWt; }
    double BottomWidth() const { return m_dWb; }
    double CentroidX() const { return m_dXc; }
    double CentroidY() const { return m_dYc; }
    // Moves a group from outline coordinates to coordinates relative to the centroid.
    void ShiftRelativeToCentroid(Data::CBarGroup& group, bool);
    // Appends a group to the working component's template rebar.
    void AddGroup(const Data::CBarGroup& group, Data::CSecComp& comp)
    {
        comp.TemplateRebar().AddGroup(group);
    }

protected:
    // General groups for the current bar inputs; the program's generator re-groups them.
    virtual bool GenerateGeneralGroups();
    // Runs the primitive generator of one definition for the current bar inputs.
    bool RunPrimitive(int definition);
    // Offset between layers of a bar input: BarMinSpacing(row spacing, d, aggregate, k)
    // + BarEquiv(d, k) of its first layer.
    double LayerPitch(const Data::CBarInformation& first) const;
    // Number of bundles of a layer along a path of the given length: the count when given,
    // else from the pitch (closed paths: length / pitch, open ones: length / pitch + 1).
    static int BundlesAlong(const Data::CBarInformation& layer, double length, bool closed);
    // Grade number of a grade name: the model's rebar material of that name (its number
    // from 1), else the code's grade of that name or tag (-i-1); 0 when none. An empty name
    // gives the grade of the working component's bar layout.
    int GradeNumber(const std::string& name) const;
    // Reason of the last failure of a primitive generator.
    std::string m_sFailure;
    // Grade number of the bar input being generated.
    int m_nCurGrade = 0;
    // Link bar of the working component.
    double LinkBar() const { return m_comp.Link().Bar(0); }

    Data::Design::CConcCode m_code;
    int m_nBarDefinition = 0;
    double m_dFy = 0.0;
    double m_dPos = 0.0;
    int m_nMode = 0;
    Data::CSecComp m_comp;
    std::vector<Data::CBarInput> m_inputs;
    std::vector<Data::CBarGroup> m_general;
    std::vector<Data::Design::CMatRebar> m_rebarMats;
    double m_dHd = 0.0, m_dWt = 0.0, m_dWb = 0.0, m_dXc = 0.0, m_dYc = 0.0;
};

} // namespace Vexal::Rebar

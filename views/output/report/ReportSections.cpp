// The pile's cross-sections: the sections table with the bars of composed
// sections, the section of each pile level or node, and the moment-curvature
// curves.
#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/report/ReportFormat.h"
#include "views/output/report/ReportWriter.h"

#include <cmath>

namespace Vexal
{
namespace
{
// Maps the component's material type to the label in the Material column; any other type gives an
// empty string, so that cell is left blank.
std::string MatTypeLabel(int type)
{
    switch (type)
    {
    case Data::Design::MatSteel:
        return "Steel";
    case Data::Design::MatConcrete:
        return "Concrete";
    default:
        return {};
    }
}

// A composed section's first component, or null.
const Data::CSecComp* FirstComponent(const Data::RuzPileSect& s)
{
    // An explicit section has no components to report. A composed section without component 0 also
    // gets null, so the caller prints the "not applicable" row for both.
    if (s.IsExplicit() || !s.ComponentExist(0)) return nullptr;
    return &s.Component(0);
}
} // namespace

void ReportWriter::WriteSections()
{
    const Data::XebData& m = M();
    const auto& sections = m.m_vSections;
    // With no sections the report gets no heading and no table.
    if (sections.empty()) return;
    Util::CGradeHelper grades;
    // The grade list is filled once, before the loop, so each row's Class cell is a lookup by the
    // design type and number of the section's first material.
    m.FillMaterialGrades(grades, -2);

    Heading("Sections");
    Blank();
    const std::vector<int> widths{10, 10, 10, 10, 10, 10};
    Open(7, &widths);
    Titles({"Name", "Input Type", "Description", "Material", "Class", "Effective Width", "EI"},
           StyleTitle);
    const Data::Quantity width = DIM_LENGTH, ei = DIM_BENDING_STIFFNESS;
    Units({{}, {}, {}, {}, {}, width, ei}, StyleTitle);
    // This is set while the first table is written, so the bars table is opened only when at least
    // one composed section has concrete with at least one bar.
    bool anyBars = false;
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const Data::RuzPileSect& s = sections[i];
        Row(static_cast<int>(i));
        Head(Literal(s.Name()), StyleRowLabel);
        if (const Data::CSecComp* c = FirstComponent(s))
        {
            Data("Wizard Generated", StyleText);
            // The description is formatted with the display factor of bar positions, so it matches
            // the units of the bars table.
            Data(c->Description(F(DIM_BAR_POSITION)), StyleText);
            Data(MatTypeLabel(c->MaterialType()), StyleText);
            const auto [type, number] = s.MaterialDesign(0);
            const Util::CMatData* mat = grades.Find(type, number);
            // If no grade matches the design type and number, the Class cell stays empty rather
            // than the row being dropped.
            Data(mat ? Literal(mat->name) : std::string(), StyleText);
            if (c->ConcreteExist() && !c->Bars().empty()) anyBars = true;
        }
        else
        {
            Data(s.IsExplicit() ? "Explicit" : "Wizard Generated", StyleText);
            // The span of 3 covers Description, Material and Class, so this row still fills all
            // seven columns.
            Data("Description, Material and Class not applicable", StyleText, 3);
        }
        // Width and EI come from the model for every section, composed or explicit.
        Data(Q(m.GetSectionWidth(s), width));
        Data(Q(m.GetSectionEI(s), ei));
        EndRow();
    }
    Close();
    Blank();

    if (!anyBars) return;
    // Bar positions and diameters in the unit of bar positions, labelled with it.
    const std::vector<int> barWidths{10, 10, 10, 10, 10};
    const Data::Quantity bars = DIM_BAR_POSITION;
    Open(5, &barWidths);
    Titles({"Section", "Bar", "Y", "Z", "Diameter"}, StyleTitle);
    Units({{}, {}, bars, bars, bars}, StyleTitle);
    for (const Data::RuzPileSect& s : sections)
    {
        const Data::CSecComp* c = FirstComponent(s);
        // This is the same test as for anyBars; a concrete component with no bars passes it but
        // adds no rows, because its inner loop is empty.
        if (!c || !c->ConcreteExist()) continue;
        // Bars are numbered from 1 again within each section.
        int b = 0;
        for (const Data::CBar& bar : c->Bars())
        {
            HeadRow();
            Data(Literal(s.Name()), StyleText);
            Data(Util::Int(++b), StyleText);
            // The bar's x coordinate fills the Y column and its y coordinate fills the Z column.
            Data(Q(bar.pos.x, bars));
            Data(Q(bar.pos.y, bars));
            // The diameter comes from the bar's area as the diameter of a circle, d = 2·sqrt(A/π).
            // For example, an area of π·0.0001 gives 2·0.01 = 0.02 before unit conversion.
            Data(Q(2.0 * std::sqrt(bar.Area() / M_PI), bars));
            EndRow();
        }
    }
    Close();
    Blank();
}

void ReportWriter::WritePileProperties()
{
    const Data::XebData& m = M();
    if (m.m_vSections.empty()) return;
    // A section number that FindSection does not resolve gives an empty Section cell.
    auto sectionName = [&](int number)
    {
        const Data::RuzPileSect* section = m.FindSection(number);
        return section ? Literal(section->Name()) : std::string();
    };
    Heading("Pile Properties");
    Blank();
    const std::vector<int> widths{12, 20};
    Open(2, &widths);
    Titles({"Level", "Section"}, StyleTitle);
    HeadRow();
    Head(U(DIM_LENGTH), StyleTitle);
    EndRow();
    const bool byNode = m.IsInputByNode();
    const auto& list = byNode ? m.m_vNodes : m.m_vPileLevels;
    // In level mode the last level is the pile base, not the top of a section, so it gets no row.
    // For example, 4 levels give 3 rows, and the fourth is printed in the base line below. An
    // empty list gives 0 rows, so size() - 1 never underflows.
    const size_t rows = byNode ? list.size() : (list.empty() ? 0 : list.size() - 1);
    for (size_t i = 0; i < rows; ++i)
    {
        Row(static_cast<int>(i));
        Data(Q(list[i].GetLevel(), DIM_LENGTH), StyleLevel);
        Data(sectionName(list[i].GetSection()), StyleRowLabel);
        EndRow();
    }
    if (!byNode && !list.empty())
    {
        Blank();
        HeadRow();
        // The base line spans both columns and carries its level and unit label in one text.
        Data("Pile base at " + Q(list.back().GetLevel(), DIM_LENGTH) + " " +
                 m_ctx.units->Label(Data::Quantity(DIM_LENGTH), false),
             StyleRowLabel, 2);
        EndRow();
    }
    Close();
    Blank();
}

void ReportWriter::WriteMomentCurvatureCurves()
{
    const auto& curves = M().m_vMomentCurvature;
    if (curves.empty()) return;
    Heading("Moment Curvature Curves");
    const std::vector<int> widths{5, 8, 8};
    for (size_t c = 0; c < curves.size(); ++c)
    {
        // Curves are numbered from 1 in the caption line above each table.
        Line("Curve " + Util::Int(static_cast<long long>(c) + 1) + " : " +
             Literal(curves[c].Name()));
        Open(3, &widths);
        Titles({"Point", "Curvature", "Moment"}, StyleTitle);
        const Data::Quantity curvature = DIM_CURVATURE, moment = DIM_MOMENT;
        HeadRow();
        // The Point column has no unit, so it gets an empty quantity.
        for (Data::Quantity u : {Data::Quantity{}, curvature, moment})
            Data(U(u), StyleUnit);
        EndRow();
        const auto& pts = curves[c].m_vPoints;
        // Each point is a pair: first the curvature, then the moment.
        for (size_t p = 0; p < pts.size(); ++p)
        {
            Row(static_cast<int>(p));
            Data(Util::Int(static_cast<long long>(p) + 1));
            Data(Q(pts[p].first, curvature));
            Data(Q(pts[p].second, moment));
            EndRow();
        }
        Close();
    }
}

} // namespace Vexal

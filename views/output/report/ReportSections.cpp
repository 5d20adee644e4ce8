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
    if (s.IsExplicit() || !s.ComponentExist(0)) return nullptr;
    return &s.Component(0);
}
} // namespace

void ReportWriter::WriteSections()
{
    const Data::XebData& m = M();
    const auto& sections = m.m_vSections;
    if (sections.empty()) return;
    Util::CGradeHelper grades;
    m.FillMaterialGrades(grades, -2);

    Heading("Sections");
    Blank();
    const std::vector<int> widths{10, 10, 10, 10, 10, 10};
    Open(7, &widths);
    Titles({"Name", "Input Type", "Description", "Material", "Class", "Effective Width", "EI"},
           StyleTitle);
    Units({"", "", "", "", "", U(2), U(119)}, StyleTitle);
    bool anyBars = false;
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const Data::RuzPileSect& s = sections[i];
        Row(static_cast<int>(i));
        Head(Literal(s.Name()), StyleRowLabel);
        if (const Data::CSecComp* c = FirstComponent(s))
        {
            Data("Wizard Generated", StyleText);
            Data(c->Description(F(Vexal::DIM_BAR_POSITION)), StyleText);
            Data(MatTypeLabel(c->MaterialType()), StyleText);
            const auto [type, number] = s.MaterialDesign(0);
            const Util::CMatData* mat = grades.Find(type, number);
            Data(mat ? Literal(mat->name) : std::string(), StyleText);
            if (c->ConcreteExist() && !c->Bars().empty()) anyBars = true;
        }
        else
        {
            Data(s.IsExplicit() ? "Explicit" : "Wizard Generated", StyleText);
            Data("Description, Material and Class not applicable", StyleText, 3);
        }
        Data(N(m.GetSectionWidth(static_cast<int>(i)) * F(2)));
        Data(N(m.GetSectionEI(static_cast<int>(i)) * F(119)));
        EndRow();
    }
    Close();
    Blank();

    if (!anyBars) return;
    // Bar positions and diameters in the unit of bar positions, labelled with it.
    const std::vector<int> barWidths{10, 10, 10, 10, 10};
    const double f = F(Vexal::DIM_BAR_POSITION);
    const std::string u = U(Vexal::DIM_BAR_POSITION);
    Open(5, &barWidths);
    Titles({"Section", "Bar", "Y", "Z", "Diameter"}, StyleTitle);
    Units({"", "", u, u, u}, StyleTitle);
    for (const Data::RuzPileSect& s : sections)
    {
        const Data::CSecComp* c = FirstComponent(s);
        if (!c || !c->ConcreteExist()) continue;
        int b = 0;
        for (const Data::CBar& bar : c->Bars())
        {
            HeadRow();
            Data(Literal(s.Name()), StyleText);
            Data(Util::Int(++b), StyleText);
            Data(N(bar.pos.x * f));
            Data(N(bar.pos.y * f));
            Data(N(2.0 * std::sqrt(bar.Area() / M_PI) * f));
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
    auto sectionName = [&](int number)
    {
        return number >= 1 && number <= static_cast<int>(m.m_vSections.size())
                   ? Literal(m.m_vSections[static_cast<size_t>(number - 1)].Name())
                   : std::string();
    };
    Heading("Pile Properties");
    Blank();
    const std::vector<int> widths{12, 20};
    Open(2, &widths);
    Titles({"Level", "Section"}, StyleTitle);
    HeadRow();
    Head(U(2), StyleTitle);
    EndRow();
    const bool byNode = m.IsInputByNode();
    const auto& list = byNode ? m.m_vNodes : m.m_vPileLevels;
    const size_t rows = byNode ? list.size() : (list.empty() ? 0 : list.size() - 1);
    for (size_t i = 0; i < rows; ++i)
    {
        Row(static_cast<int>(i));
        Data(N(list[i].GetLevel() * F(2)), StyleLevel);
        Data(sectionName(list[i].GetSection()), StyleRowLabel);
        EndRow();
    }
    if (!byNode && !list.empty())
    {
        Blank();
        HeadRow();
        Data("Pile base at " + Util::Fixed(list.back().GetLevel() * F(2)) + " " +
                 m_ctx.units->UnitString(2, false),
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
        Line("Curve " + Util::Int(static_cast<long long>(c) + 1) + " : " +
             Literal(curves[c].Name()));
        Open(3, &widths);
        Titles({"Point", "Curvature", "Moment"}, StyleTitle);
        HeadRow();
        for (const std::string& u : {std::string(), U(130), U(112)})
            Data(u, StyleUnit);
        EndRow();
        const auto& pts = curves[c].m_vPoints;
        for (size_t p = 0; p < pts.size(); ++p)
        {
            Row(static_cast<int>(p));
            Data(Util::Int(static_cast<long long>(p) + 1));
            Data(N(pts[p].first * F(130)));
            Data(N(pts[p].second * F(112)));
            EndRow();
        }
        Close();
    }
}

} // namespace Vexal

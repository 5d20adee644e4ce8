#pragma once
// What the concrete attributes dialog does with its copy of the section: the bar-input
// lines become the component's general bars (lines that are not valid are dropped), the
// template chosen in the template sheet becomes its template bars and links, the grade,
// cover and position go into the component, and the template can be deleted after a
// question. Lengths of the lines and covers are in the user's displacement unit.

#include "views/input/sections/SectionWizard.h"

#include <functional>
#include <string>
#include <vector>

namespace Xeb::Sections
{

enum class Answer
{
    Yes,
    No,
    Cancel,
};

// The question before a template is deleted.
inline constexpr const char* kDeleteTemplateQuestion =
    "Do you want to delete the whole template along\nwith the the reinforcement at this position?";

class CConcAttribController
{
public:
    // Works on a copy of the composition dialog's section and lists. noTemplateDelete
    // (handed over by the composition dialog) disables deleting the template.
    CConcAttribController(const SecCompSetup& setup, bool noTemplateDelete = false);

    const Vexal::Data::CSection& Section() const { return m_section; }
    const Vexal::Data::CSecComp& Working() const { return m_working; }
    int Index() const { return m_nIndex; }
    double LengthFactor() const { return m_dFactor; }
    const SecCompSetup& Setup() const { return m_setup; }

    // What the dialog shows when it opens.
    bool TemplateOption() const { return m_bTemplate; }
    std::string TemplateCaption() const;
    bool DeleteTemplateEnabled() const { return !m_bNoDelete; }

    // The lines of the list box, in the user's unit.
    std::vector<std::string>& Lines() { return m_lines; }
    // Position along the member, 0..1.
    double Position() const { return m_dPos; }
    // The bar inputs made from the lines by the last regeneration.
    const std::vector<Vexal::Data::CBarInput>& BarInputs() const { return m_inputs; }
    // Lines dropped by the last regeneration, with the reason.
    const std::vector<std::string>& Dropped() const { return m_dropped; }

    // Uniform cover to the links, metres.
    void SetCover(double cover);
    // The link bar diameter, metres.
    void SetLinkBar(double bar);

    // Regenerates the bars from the lines and the template.
    void RegenerateBars();
    // OK: the grade of the bars (a number of the rebar list) and the slider position in
    // percent; then regenerates.
    void Ok(int rebarGrade, double sliderPercent);
    // The template sheet was accepted with its section.
    void TemplateAccepted(const Vexal::Data::CSection& section);
    // Delete: the selected lines (0-based) and the answer to the question (asked at most
    // once, only when it is asked). Yes deletes the selected lines and the template; No
    // deletes the selected lines and keeps the template; Cancel deletes nothing.
    void DeleteTemplate(const std::vector<int>& selected, const std::function<Answer()>& ask);

private:
    void ClearTemplate();

    SecCompSetup m_setup;
    Vexal::Data::CSection m_section;
    int m_nIndex;
    Vexal::Data::CSecComp m_working;
    double m_dFactor;
    double m_dPos;
    bool m_bTemplate = true;
    bool m_bNoDelete;
    std::vector<std::string> m_lines;
    std::vector<Vexal::Data::CBarInput> m_inputs;
    std::vector<std::string> m_dropped;
};

// The template of a component as the template sheet edits it. Lengths in metres.
struct TemplateValues
{
    bool use = false;     // a column template
    bool circular = true; // circular (shapes 7, 8) or rectangular (9, 10) column
    int numBars = 0;      // bundles round the circle, or bar positions of the rectangle
    int arrangement = 0;  // rectangle only
    double bar = 0.0;     // main bar (corner bar of the rectangle)
    double faceBar = 0.0; // rectangle only: the face bar (0: as the corner bar)
    int perBundle = 1;
    int layers = 1; // circle only
    double linkBar = 0.0;

    static TemplateValues From(const Vexal::Data::CSecComp& comp);
    // Writes the values into the component's bar layout and link; false (and nothing
    // changed) when they are not valid, with the reason.
    bool ApplyTo(Vexal::Data::CSecComp& comp, std::string* why = nullptr) const;
};

} // namespace Xeb::Sections

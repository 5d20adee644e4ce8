#pragma once
// What the section composition dialog does with its section: a description typed in the
// outline grammar regenerates the reinforcement (an outline that turns from rectangular to
// circular or back loses its template, template bars and link loops first, since they no
// longer fit), a text that does not parse leaves the outline undefined, the material and
// grade chosen go into the component, and the concrete attributes dialog's section is
// taken back. Section dimensions are in the user's displacement unit.

#include "views/input/sections/SectionWizard.h"

#include <string>

namespace Xeb::Sections
{

class CSecCompController
{
public:
    explicit CSecCompController(SecCompSetup& setup);

    SecCompSetup& Setup() { return m_setup; }
    const Vexal::Data::CSection& Section() const { return m_setup.section; }
    const Vexal::Data::CSecComp& Working() const { return m_working; }
    // User units of section dimensions per metre.
    double LengthFactor() const;
    std::string LengthLabel() const;
    // The outline field's label with its examples in the user's unit ("Outline [mm],
    // e.g. CIRCLE 1200, TUBE 900 20, RECT 600 400:").
    std::string OutlineHint() const;
    // Area, second moment and EI (the grade's E times the second moment) of the working
    // component's outline in the user's units, one a line; empty without an outline.
    std::string PropertiesText() const;

    // The description of the working component in the user's unit.
    std::string Description() const { return m_working.Description(LengthFactor()); }
    // Every change of the description text.
    void ChangeDescription(const std::string& text);
    // The outline the shape page wrote; a profile of the steel catalogue makes the component
    // steel (of the first steel grade) before its outline is taken.
    void TakeShape(const std::string& text, bool steelProfile);
    // The reason the last description did not parse (empty when it did).
    const std::string& DescriptionError() const { return m_sError; }

    bool IsConcrete() const;
    // The concrete attributes button: a concrete component with a defined outline.
    bool AttributesEnabled() const { return m_bAttributes; }
    // Material type of the component (1 steel, 2 concrete); the grade list follows it.
    void SetMaterialType(int type);
    // The grade chosen (a number of the grade list: n >= 1 the model's, negative the code's).
    void SetGrade(int number);
    int Grade() const { return m_working.MaterialDesign().second; }
    // The grade list of the component's material.
    const Vexal::Util::CGradeHelper& GradeList() const;

    // The concrete attributes dialog was accepted with its section and position (0..1).
    void AttributesAccepted(const Vexal::Data::CSection& section, double position,
                            const std::vector<Vexal::Data::CBarInput>& inputs);

private:
    void Store(const Vexal::Data::CSecComp& comp);
    void Regenerate();

    SecCompSetup& m_setup;
    Vexal::Data::CSecComp m_working;
    bool m_bAttributes = false;
    std::string m_sError;
};

// Positions along the member at which link zones are cleared.
std::vector<double> MembSpanPositions(int memberType);

} // namespace Xeb::Sections

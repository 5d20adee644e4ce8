#include "views/input/sections/SectionWizard.h"

#include <exception>

namespace Xeb::Sections
{

using namespace Vexal::Data;

SecCompSetup CSectionWizard::Prepare(CSection& section, const std::string& name)
{
    XebData& model = m_doc.m_model;
    SecCompSetup setup;

    // The design code and the uniform cover of a new concrete component.
    setup.code = Design::CConcCode(0, -1);
    setup.code.SetCode(model.m_General.GetConcreteCodeName());
    setup.steelCode = model.m_General.m_SteelCode.GetName();
    const CCover cover(0.05);

    if (!section.ComponentExist(0)) section.AddComponent(CSecComp());
    section.SetName(name);
    CSecComp& comp = section.Component(0);
    if (comp.Description().empty())
    {
        comp.SetMaterialType(Design::MatConcrete);
        comp.SetCover(cover);
    }
    comp.SetMemberType(MemberComposed);

    setup.memberTypes = {MemberComposed};
    setup.materialTypes = {Design::MatSteel, Design::MatConcrete};
    model.FillMaterialGrades(setup.grades, Design::MatConcrete);
    model.FillMaterialGrades(setup.steelGrades, Design::MatSteel);
    model.FillRebarGrades(setup.rebars);
    model.FillBarSizes(setup.bars);
    setup.rebarMaterials = model.m_vRebarMaterials;

    if (model.m_vSteelMaterials.empty())
    {
        // A steel section of the model may name this first steel: it has a stiffness now.
        model.m_vSteelMaterials.emplace_back(kDefaultSteelName, 2.05e11, 275e6, 7.9e10);
        model.SectionsEdited();
    }
    for (size_t i = 0; i < model.m_vSteelMaterials.size(); ++i)
    {
        const Design::CMatSteel& m = model.m_vSteelMaterials[i];
        std::array<double, 8> v{};
        v[0] = m.E();
        v[1] = m.G();
        v[4] = m.Density();
        setup.grades.AddMatInfo(
            Vexal::Util::CMatData(Design::MatSteel, static_cast<int>(i) + 1, m.Name(), v), true);
    }

    setup.section = section;
    setup.index = 0;
    setup.units = model.Units();
    setup.memberType = MemberComposed;
    if (auto* pile = dynamic_cast<RuzPileSect*>(&section)) setup.barInputs = pile->m_vBarInputs;
    return setup;
}

bool CSectionWizard::Run(RuzPileSect& section, const std::string& name)
{
    RuzPileSect work = section;
    SecCompSetup setup = Prepare(work, name);
    std::unique_ptr<ISecCompDialog> dialog = m_dialogs ? m_dialogs() : nullptr;
    if (!dialog) return false;
    try
    {
        if (!dialog->DoModal(setup)) return false;
    }
    catch (const std::exception& e)
    {
        // Nothing the dialog did is taken.
        m_doc.Host().LogUsageEvent("section::dialog-failed");
        m_doc.Message(std::string("The section could not be composed: ") + e.what() +
                          "\nThe section is unchanged.",
                      MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    catch (...)
    {
        m_doc.Host().LogUsageEvent("section::dialog-failed");
        m_doc.Message("The section could not be composed.\nThe section is unchanged.",
                      MessageButtons::Ok, MessageIcon::Error);
        return false;
    }

    CSection result = setup.section;
    if (!m_doc.m_model.MergeSectionMaterials(result))
        m_doc.Message("Not every material of section \"" + result.Name() +
                          "\" could be added to the model: the section has no stiffness until "
                          "its materials are chosen again.",
                      MessageButtons::Ok, MessageIcon::Warning);
    section = RuzPileSect(result);
    section.m_vBarInputs = setup.barInputs;
    return true;
}

} // namespace Xeb::Sections

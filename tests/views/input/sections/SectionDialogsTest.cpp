// The section wizard over a scripted composition dialog, and the rules of the composition
// and concrete attributes dialogs: what a new section starts from, what an accepted one
// gives the pile, failures, outlines that change kind, bar lines and the template.

#include "platform/core/NumberText.h"
#include "tests/document/DocFixture.h"
#include "views/input/sections/ConcAttribController.h"
#include "views/input/sections/SecCompController.h"
#include "views/input/sections/SectionWizard.h"
#include "views/input/sections/ShapePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace
{

using namespace Xeb::Sections;
using namespace Vexal::Data;

// A composition dialog that runs a script on its set-up: true is OK.
struct ScriptedDialog : ISecCompDialog
{
    // Left empty, the dialog reports a cancel, because DoModal returns false when there is no
    // script.
    std::function<bool(SecCompSetup&)> script;
    bool DoModal(SecCompSetup& s) override { return script ? script(s) : false; }
};

// Fixture whose wizard works on the fixture's document and gets each composition dialog from a
// factory. The factory hands back a new ScriptedDialog every time it is called.
struct Wizard : DocFixture
{
    // Tests assign this before calling Run. The factory copies it when the dialog is made, not
    // when the wizard is built.
    std::function<bool(SecCompSetup&)> script;
    std::unique_ptr<CSectionWizard> wizard;

    Wizard()
    {
        // The lambda captures this rather than the script, so one wizard serves every script a
        // test sets later.
        wizard = std::make_unique<CSectionWizard>(*doc,
                                                  [this]
                                                  {
                                                      auto d = std::make_unique<ScriptedDialog>();
                                                      d->script = script;
                                                      return d;
                                                  });
    }
    XebData& Model() { return doc->m_model; }
};

// The scripted user: a bored pile of 1200 mm with 16 bars of 25 mm round it.
bool BoredPile(SecCompSetup& s)
{
    // The order a user would follow: enter an outline, check that reinforcement is offered, open
    // the attributes dialog on the controller's set-up, enter one ring of bars, accept, and hand
    // the result back. Returning true accepts the composition dialog.
    CSecCompController comp(s);
    comp.ChangeDescription("CIRCLE 1200");
    EXPECT_TRUE(comp.AttributesEnabled());
    // The attributes controller is built from the composition controller's set-up, so it sees the
    // 1200 mm circle just entered.
    CConcAttribController attr(comp.Setup());
    attr.Lines() = {"RING 16*25"};
    // The attributes dialog is accepted before its section, position and bar inputs go back to the
    // composition controller on the next line.
    attr.Ok(0, 0);
    comp.AttributesAccepted(attr.Section(), attr.Position(), attr.BarInputs());
    return true;
}

// A cancelled run still shows what the dialog is given: the name passed to Run rather than the
// section's own, and a concrete component with 0.05 cover. It also gives the model a default
// steel.
TEST_F(Wizard, ANewSectionStartsAsConcreteWithItsNameAndTheModelGainsADefaultSteel)
{
    ASSERT_TRUE(Model().m_vSteelMaterials.empty());
    SecCompSetup seen;
    // The script copies the set-up it is shown and then cancels, so the test can inspect what the
    // wizard prepared.
    script = [&](SecCompSetup& s)
    {
        seen = s;
        return false;
    };
    // A section with non-default values and a composed member type, to show that a cancel leaves
    // all of it alone.
    RuzPileSect section("Old", 1.0, 2.0, 0);
    section.SetMemberType(MemberComposed);
    EXPECT_FALSE(wizard->Run(section, "Pile A"));

    ASSERT_TRUE(seen.section.ComponentExist(0));
    EXPECT_EQ(seen.section.Name(), "Pile A");
    const CSecComp& c = seen.section.Component(0);
    EXPECT_EQ(c.MaterialType(), Design::MatConcrete);
    EXPECT_EQ(c.Cover(), CCover(0.05));
    // The member type is offered as the only choice, and both materials are offered with steel
    // listed first.
    EXPECT_EQ(seen.memberTypes, (std::vector<int>{MemberComposed}));
    EXPECT_EQ(seen.materialTypes, (std::vector<int>{Design::MatSteel, Design::MatConcrete}));

    // Cancelled, yet the model has its steel, and the grade list names it.
    ASSERT_EQ(Model().m_vSteelMaterials.size(), 1u);
    EXPECT_EQ(Model().m_vSteelMaterials[0].Name(), "Default BS5950");
    // Grade 1 of steel names the steel the wizard just added to the model.
    const Vexal::Util::CMatData* steel = seen.grades.Find(Design::MatSteel, 1);
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->name, "Default BS5950");
    // The section is as it was.
    EXPECT_EQ(section, RuzPileSect(
                           []
                           {
                               // The expected section is built again from the same arguments, so
                               // equality proves the cancel left every field as it was.
                               RuzPileSect s("Old", 1.0, 2.0, 0);
                               s.SetMemberType(MemberComposed);
                               return s;
                           }()));

    // A second run adds no second steel.
    wizard->Run(section, "Pile A");
    // The default steel is added only when the model has none, so a second run keeps the count at
    // one.
    EXPECT_EQ(Model().m_vSteelMaterials.size(), 1u);
}

// An accepted run replaces the section: the constructor's non-zero values are reset to zero, the
// member type becomes composed, and the bar text and generated bars are stored.
TEST_F(Wizard, AnAcceptedBoredPileResetsTheUserValuesAndTakesTheBarInputs)
{
    RuzPileSect section("Pile", 3.0, 4.0, 2);
    script = BoredPile;
    ASSERT_TRUE(wizard->Run(section, "Pile"));

    EXPECT_EQ(section.Name(), "Pile");
    EXPECT_EQ(section.MemberType(), MemberComposed);
    EXPECT_EQ(section.GetMomentCurvature(), 0);
    EXPECT_EQ(section.GetUserWidth(), 0.0);
    EXPECT_EQ(section.GetUserEI(), 0.0);
    ASSERT_EQ(section.m_vBarInputs.size(), 1u);
    // Description(1000) writes the bar line back in millimetres, giving the same text the user
    // typed.
    EXPECT_EQ(section.m_vBarInputs[0].Description(1000), "RING 16*25");
    // RING 16*25 generates 16 bars in component 0.
    ASSERT_EQ(section.Component(0).Bars().size(), 16u);

    // The concrete grade became a material of the model, so the pile has its stiffness:
    // more than the plain concrete circle's.
    ASSERT_EQ(Model().m_vConcreteMaterials.size(), 1u);
    // Sections are looked up from 1, so the section stored here is the model's section 1.
    Model().m_vSections = {section};
    EXPECT_DOUBLE_EQ(Model().GetSectionWidth(1), 1.2);
    const double ec = Model().m_vConcreteMaterials[0].E();
    // Second moment of a solid circle, pi·d⁴/64. For d = 1.2 this is about 0.1018 m⁴. The steel
    // bars add stiffness, so EI must be above the plain value and below one and a half times it.
    const double plain = ec * 3.141592653589793 * std::pow(1.2, 4) / 64;
    EXPECT_GT(Model().GetSectionEI(1), plain * 1.02);
    EXPECT_LT(Model().GetSectionEI(1), plain * 1.5);
}

TEST_F(Wizard, AComposedSectionComesBackFromItsFileWithItsWidthAndEI)
{
    // Each file format is saved and reopened, and must give back the width, the EI within 1e-9
    // relative, and all 16 bars.
    for (const char* ext : {".xbw", ".json"})
    {
        RuzPileSect section;
        script = BoredPile;
        ASSERT_TRUE(wizard->Run(section, "Bored"));
        Model().m_vSections = {section};
        const double ei = Model().GetSectionEI(1);
        ASSERT_GT(ei, 0.0);
        const auto path = tmp.path / (std::string("bored") + ext);
        ASSERT_TRUE(doc->OnSaveDocument(path.string())) << ext;
        // Another() gives a second document, so the reopened values come only from the file.
        auto back = Another();
        ASSERT_TRUE(back->OnOpenDocument(path.string())) << ext;
        ASSERT_EQ(back->m_model.m_vSections.size(), 1u) << ext;
        EXPECT_EQ(back->m_model.m_vSections[0].Name(), "Bored") << ext;
        EXPECT_DOUBLE_EQ(back->m_model.GetSectionWidth(1), 1.2) << ext;
        EXPECT_NEAR(back->m_model.GetSectionEI(1), ei, 1e-9 * ei) << ext;
        EXPECT_EQ(back->m_model.m_vSections[0].Component(0).Bars().size(), 16u) << ext;
    }
}

// The scripted user: a steel tube 500 mm wide with a 10 mm wall.
bool SteelTube(SecCompSetup& s)
{
    // The material is set to steel before the outline is entered. Reinforcement is then not
    // offered.
    CSecCompController comp(s);
    comp.SetMaterialType(Design::MatSteel);
    comp.ChangeDescription("TUBE 500 10");
    EXPECT_FALSE(comp.AttributesEnabled()); // no reinforcement in steel
    return true;
}

TEST_F(Wizard, ASteelTubeTakesTheModelsSteel)
{
    RuzPileSect section;
    script = SteelTube;
    ASSERT_TRUE(wizard->Run(section, "Tube"));
    // The component takes grade 1 of steel, the model's only steel.
    EXPECT_EQ(section.MaterialDesign(0), std::make_pair(int(Design::MatSteel), 1));
    Model().m_vSections = {section};
    EXPECT_DOUBLE_EQ(Model().GetSectionWidth(1), 0.5);
    // Tube with 0.5 m outside and 0.48 m inside: pi·(0.0625 − 0.05308)/64 ≈ 4.62e-4 m⁴. The test
    // expects the default steel's E to be 2.05e11.
    const double i = 3.141592653589793 * (std::pow(0.5, 4) - std::pow(0.48, 4)) / 64;
    EXPECT_NEAR(Model().GetSectionEI(1), 2.05e11 * i, 1e-6 * 2.05e11 * i);
}

// In inches an outline reads as the panes show values (six figures, no exponent, where it
// read "TUBE 24.0157480314961 0.492125984251969"); the text left as shown keeps every
// figure of the outline, and a catalogue profile chosen in inches is its own outline.
TEST_F(Wizard, AnOutlineInInchesShowsSixFiguresAndKeepsEveryFigureItHolds)
{
    // Lengths are displayed in inches from here on.
    ASSERT_TRUE(Model().Units().SetUnitString(Vexal::DIM_DISPLACEMENT, "in"));
    // The dimensions are in metres, and neither is a whole number of inches.
    const CSecGeom tube = CSecGeom::Tube(0.61, 0.0125);
    const CSteelProfile* hp = CSteelCatalogue::Standard().Find("HP 305x110");
    ASSERT_NE(hp, nullptr);
    RuzPileSect section;
    script = [&](SecCompSetup& s)
    {
        // A steel tube as read from a file, shown, and its text left as it is.
        CSecComp exact;
        exact.SetMaterialDesign(Design::MatSteel, 1);
        exact.SetGeometry(tube);
        // The component is replaced before the controller is built, so the controller shows the
        // file's values.
        s.section.SetComponent(s.index, exact);
        CSecCompController comp(s);
        EXPECT_EQ(comp.Description(), "TUBE 24.0157 0.492126");
        // Entering the shown text again must not round the stored dimensions to six figures. Each
        // one stays exactly equal to the original.
        comp.ChangeDescription(comp.Description());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(comp.Working().Geometry().Dimension(0, i), tube.Dimension(0, i)) << i;
        // A profile of the catalogue, shown in inches and taken from that text.
        const std::string text = CatalogueDescription({hp, true}, comp.LengthFactor());
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
        comp.TakeShape(text, true);
        for (int i = 0; i < CSecGeom::MaxDims; ++i)
            EXPECT_EQ(comp.Working().Geometry().Dimension(0, i), hp->Outline(true).Dimension(0, i))
                << i;
        // The minor-axis choice made in the catalogue text survives in the geometry.
        EXPECT_TRUE(comp.Working().Geometry().Minor());
        return true;
    };
    ASSERT_TRUE(wizard->Run(section, "Outline"));
}

// A material edit after a read: a steel section whose steel the model lacks has no
// stiffness until the wizard gives the model its first steel, even when the wizard is
// then cancelled on another section.
TEST_F(Wizard, TheFirstSteelGivesAStoredSteelSectionItsStiffness)
{
    // The steel tube is stored, the model's steel is removed, and the sections are refreshed. Both
    // nodes on section 1 then have zero EI.
    RuzPileSect tube;
    script = SteelTube;
    ASSERT_TRUE(wizard->Run(tube, "Tube"));
    Model().m_vSections = {tube};
    Model().m_vSteelMaterials.clear(); // as a file whose steel went missing
    Model().SectionsEdited();
    // Two nodes, both on section 1, so the EI can be checked at a node as well as on the section.
    Model().m_vNodes.resize(2);
    for (RuzXebPile& n : Model().m_vNodes)
        n.SetSection(1);
    EXPECT_EQ(Model().GetEIAtNode(0), 0.0);
    EXPECT_EQ(Model().GetSectionEI(1), 0.0);

    // A run cancelled on a different section still adds the first steel. The stored tube then gets
    // its EI back, both at node 1 and on section 1.
    script = [](SecCompSetup&) { return false; };
    RuzPileSect other;
    EXPECT_FALSE(wizard->Run(other, "Other"));
    const double i = 3.141592653589793 * (std::pow(0.5, 4) - std::pow(0.48, 4)) / 64;
    EXPECT_NEAR(Model().GetEIAtNode(1), 2.05e11 * i, 1e-6 * 2.05e11 * i);
    EXPECT_NEAR(Model().GetSectionEI(1), 2.05e11 * i, 1e-6 * 2.05e11 * i);
}

// A profile of the steel catalogue taken on the shape page: the component turns steel with
// the width and EI of the profile about the axis chosen, the model analyses, and the section
// comes back from its file.
TEST_F(Wizard, ACatalogueProfileBecomesASteelComponentThatAnalysesSavesAndReopens)
{
    // Expected width in metres for each profile and axis. The same HP profile is narrower about
    // its minor axis.
    struct Case
    {
        const char* profile;
        bool minor;
        double width; // m
    };
    const Case cases[] = {{"HP 305x110", false, 0.3107},
                          {"HP 305x110", true, 0.3079},
                          {"Z 630x380x9.5", false, 0.63}};
    // The example file is copied into the fixture's temporary folder before it is opened.
    const auto example =
        std::filesystem::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.profile) + (c.minor ? " minor" : " major"));
        // Each case works on a fresh document opened from a fresh copy, so cases do not affect
        // each other.
        auto d = Another();
        const auto copy = tmp.path / "steel.xbw";
        std::filesystem::copy_file(example, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(d->OnOpenDocument(copy.string()));
        // A wizard local to this document, whose dialog picks the case's profile and axis.
        CSectionWizard w(*d,
                         [&]
                         {
                             auto dlg = std::make_unique<ScriptedDialog>();
                             dlg->script = [&](SecCompSetup& s)
                             {
                                 CSecCompController comp(s);
                                 // The profile is looked up again in the catalogue for each
                                 // dialog.
                                 const CatalogueChoice pick{
                                     CSteelCatalogue::Standard().Find(c.profile), c.minor};
                                 EXPECT_NE(pick.profile, nullptr);
                                 // Starts concrete; the catalogue makes it steel.
                                 comp.TakeShape(CatalogueDescription(pick, comp.LengthFactor()),
                                                true);
                                 EXPECT_FALSE(comp.AttributesEnabled());
                                 return true;
                             };
                             return dlg;
                         });
        XebData& m = d->m_model;
        ASSERT_FALSE(m.m_vSections.empty());
        // The first section of the example is edited under its own name.
        RuzPileSect section = m.m_vSections[0];
        ASSERT_TRUE(w.Run(section, section.Name()));
        EXPECT_EQ(section.MaterialType(0), Design::MatSteel);
        m.m_vSections[0] = section;
        // The width and EI are recomputed after the edited section is put back into the model.
        m.UpdateWidthAndEI();

        const CSteelProfile& p = *CSteelCatalogue::Standard().Find(c.profile);
        // E of the model's first steel times the profile's second moment about the chosen axis.
        const double e = m.m_vSteelMaterials.at(0).E();
        const double ei = e * p.Properties(c.minor).second[0];
        EXPECT_NEAR(m.GetSectionWidth(1), c.width, 1e-12);
        EXPECT_NEAR(m.GetSectionEI(1), ei, 1e-9 * ei);

        // The slender minor axis needs more than the example's 300 iterations in its last
        // increment: one stopped at the limit is not converged.
        m.m_Converge.m_nMaxIterations = 3000;
        // refused means the analysis did not run. Sound means it ran and converged.
        const auto outcome = d->Analyse();
        ASSERT_FALSE(outcome.refused) << outcome.Problems().front();
        EXPECT_TRUE(outcome.Sound()) << ::testing::PrintToString(outcome.Problems());
        EXPECT_FALSE(m.m_vResults.empty());

        for (const char* ext : {".xbw", ".json"})
        {
            const auto path = tmp.path / (std::string("catalogue") + ext);
            ASSERT_TRUE(d->OnSaveDocument(path.string())) << ext;
            auto back = Another();
            ASSERT_TRUE(back->OnOpenDocument(path.string())) << ext;
            // After reopening, the component's text must match, as well as its width and EI.
            EXPECT_EQ(back->m_model.m_vSections.at(0).Component(0).Description(),
                      section.Component(0).Description())
                << ext;
            EXPECT_NEAR(back->m_model.GetSectionWidth(1), c.width, 1e-12) << ext;
            EXPECT_NEAR(back->m_model.GetSectionEI(1), ei, 1e-9 * ei) << ext;
        }
    }
}

TEST_F(Wizard, ADialogThatFailsChangesNothingAndSaysSo)
{
    // The script changes the outline and then throws. The section must equal its copy taken before
    // the run.
    RuzPileSect section("Pile", 3.0, 4.0, 0);
    const RuzPileSect before = section;
    script = [](SecCompSetup& s) -> bool
    {
        CSecCompController(s).ChangeDescription("CIRCLE 900");
        throw std::runtime_error("no room for the bars");
    };
    // Run catches the exception, returns false and reports the exception's text through the host's
    // messages.
    EXPECT_FALSE(wizard->Run(section, "Pile"));
    EXPECT_EQ(section, before);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find("no room for the bars"), std::string::npos);
}

// A grade that is not in the list: the run is still accepted, but one message reports the merge
// problem.
TEST_F(Wizard, AMaterialThatCannotBeMergedIsReported)
{
    RuzPileSect section;
    script = [](SecCompSetup& s)
    {
        CSecCompController comp(s);
        comp.ChangeDescription("CIRCLE 900");
        comp.SetGrade(-999); // a code grade that is not there
        return true;
    };
    EXPECT_TRUE(wizard->Run(section, "Pile"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("could be added to the model"), std::string::npos);
    Model().m_vSections = {section};
    // Without a merged material the section has zero EI.
    EXPECT_EQ(Model().GetSectionEI(1), 0.0);
}

// ---- the composition dialog's rules ---------------------------------------------------

struct Composition : Wizard
{
    // Prepare gives the dialog's set-up without opening a dialog, so these tests drive the
    // controllers directly.
    SecCompSetup setup;
    Composition()
    {
        RuzPileSect s;
        setup = wizard->Prepare(s, "Pile");
    }
};

TEST_F(Composition, TheHintAndTheSectionsPropertiesAreInTheUsersUnits)
{
    struct Case
    {
        const char* unit;
        const char* hint;
        const char* outline;
        const char* area;
    };
    // 600 × 400 mm gives 240000 mm². 24 × 16 in gives 384 in². The hint's examples are in the same
    // unit as the outline.
    for (const Case& c :
         {Case{"mm", "Outline [mm], e.g. CIRCLE 1200, TUBE 900 20, RECT 600 400:", "RECT 600 400",
               "Area: 240000 mm2"},
          Case{"in", "Outline [in], e.g. CIRCLE 47.24, TUBE 35.43 0.7874, RECT 23.62 15.75:",
               "RECT 24 16", "Area: 384 in2"}})
    {
        ASSERT_TRUE(setup.units.SetUnitString(Vexal::DIM_DISPLACEMENT, c.unit));
        CSecCompController ctl(setup);
        EXPECT_EQ(ctl.OutlineHint(), c.hint);
        // An empty outline gives empty properties.
        ctl.ChangeDescription("");
        EXPECT_EQ(ctl.PropertiesText(), "") << "no outline, no properties";
        ctl.ChangeDescription(c.outline);
        const std::string text = ctl.PropertiesText();
        // rfind at position 0 checks that the text starts with the area.
        EXPECT_EQ(text.rfind(c.area, 0), 0u) << text;
        EXPECT_NE(text.find("Second moment: "), std::string::npos) << text;
    }
    // EI is the grade's E times the second moment, in the user's unit of EI.
    ASSERT_TRUE(setup.units.SetUnitString(Vexal::DIM_DISPLACEMENT, "m"));
    CSecCompController ctl(setup);
    ctl.ChangeDescription("RECT 1 1");
    const auto* grade = ctl.GradeList().Find(ctl.Working().MaterialType(), ctl.Grade());
    ASSERT_NE(grade, nullptr);
    const double ei = grade->E() / 12.0 * setup.units.Conversion(Vexal::DIM_BENDING_STIFFNESS);
    EXPECT_NE(ctl.PropertiesText().find("EI: " + Vexal::FileIO::FormatFigures(ei, 4) + " " +
                                        setup.units.Label(Vexal::DIM_BENDING_STIFFNESS)),
              std::string::npos)
        << ctl.PropertiesText();
}

// A 600 × 400 rectangle gets a column template of 8 bars of 20 mm with 10 mm links, all accepted
// back into the composition.
TEST_F(Composition, AnOutlineThatChangesKindLosesItsTemplateBarsAndLinks)
{
    CSecCompController c(setup);
    c.ChangeDescription("RECT 600 400");
    CConcAttribController attr(c.Setup());
    TemplateValues t;
    t.use = true;
    t.circular = false;
    t.numBars = 8;
    t.bar = 0.02;
    t.linkBar = 0.01;
    CSection withTemplate = attr.Section();
    // The template is applied to a copy of the attributes section, then accepted into the
    // attributes controller, then into the composition.
    ASSERT_TRUE(t.ApplyTo(withTemplate.Component(0)));
    attr.TemplateAccepted(withTemplate);
    c.AttributesAccepted(attr.Section(), attr.Position(), attr.BarInputs());
    ASSERT_EQ(c.Working().BarLayout().Type(), CBarLayout::TypeColumn);
    ASSERT_GT(c.Working().TemplateRebar().NumGroups(), 0);
    ASSERT_GT(c.Working().Link().NumLoops(0), 0);

    // Another rectangle keeps them (and the bars follow the outline).
    c.ChangeDescription("RECT 800 400");
    EXPECT_EQ(c.Working().BarLayout().Type(), CBarLayout::TypeColumn);
    EXPECT_EQ(c.Working().Bars().size(), 8u);

    // A circle does not.
    c.ChangeDescription("CIRCLE 900");
    EXPECT_EQ(c.Working().BarLayout().Type(), CBarLayout::TypeNone);
    EXPECT_EQ(c.Working().TemplateRebar().NumGroups(), 0);
    EXPECT_TRUE(c.Working().Bars().empty());
    EXPECT_EQ(c.Section().Component(0).Shape(), CSecGeom::ShapeCircSolid);
}

TEST_F(Composition, TextThatDoesNotParseLeavesTheOutlineUndefined)
{
    CSecCompController c(setup);
    EXPECT_FALSE(c.AttributesEnabled()); // nothing to reinforce yet
    // In order: no dimension, a negative one, a 300 wall on a 500 tube, an unknown kind, and empty
    // text.
    for (const char* text : {"CIRCLE", "CIRCLE -5", "TUBE 500 300", "HEXAGON 3", ""})
    {
        // The controller is reset to a valid circle each time, so each case starts from a defined
        // outline.
        c.ChangeDescription("CIRCLE 900");
        ASSERT_TRUE(c.AttributesEnabled());
        c.ChangeDescription(text);
        EXPECT_FALSE(c.AttributesEnabled()) << text;
        EXPECT_EQ(c.Section().Component(0).Geometry().Defn(), CSecGeom::DefnUndefined) << text;
        EXPECT_EQ(c.Section().Component(0).Shape(), 0) << text;
        // Any non-empty bad text must give an error message. Empty text may give none.
        EXPECT_FALSE(c.DescriptionError().empty() && *text) << text;
    }
}

// ---- the concrete attributes dialog's rules ---------------------------------------------

TEST_F(Composition, TheTemplateOptionAndCaptionFollowTheShapeAndMemberType)
{
    // A template is offered for circles, tubes and rectangles but not for the other two outlines.
    // The caption is the same for all five.
    const struct
    {
        const char* outline;
        bool option;
    } cases[] = {{"CIRCLE 900", true},
                 {"TUBE 900 100", true},
                 {"RECT 600 400", true},
                 {"BOX 600 400 100", false},
                 {"ROUNDED 1500 900", false}};
    for (const auto& k : cases)
    {
        CSecCompController c(setup);
        c.ChangeDescription(k.outline);
        CConcAttribController attr(c.Setup());
        EXPECT_EQ(attr.TemplateOption(), k.option) << k.outline;
        EXPECT_EQ(attr.TemplateCaption(), "Column Template...");
    }
}

TEST_F(Composition, InvalidBarLinesAreDroppedAndTheOthersKept)
{
    CSecCompController c(setup);
    c.ChangeDescription("CIRCLE 1200");
    CConcAttribController attr(c.Setup());
    // Surrounding spaces are trimmed and the empty line is skipped. The two lines that do not
    // parse are dropped. The two ring lines are kept, giving 12 + 8 = 20 bars.
    attr.Lines() = {"  RING 12*32  ", "", "RING 12*32/9", "SPIRAL 3", "CIRCLE 0 0 300 8*20"};
    attr.RegenerateBars();
    ASSERT_EQ(attr.BarInputs().size(), 2u);
    EXPECT_EQ(attr.BarInputs()[0].Description(1000), "RING 12*32");
    EXPECT_EQ(attr.Dropped().size(), 2u);
    EXPECT_EQ(attr.Working().Bars().size(), 20u);
}

// No selection with Yes deletes only the template. A selection with No deletes only the selected
// lines. Yes with both lines selected deletes everything, and Cancel keeps everything. The
// question is asked exactly once in each case.
TEST_F(Composition, TheDeleteTemplateQuestion)
{
    CSecCompController c(setup);
    c.ChangeDescription("CIRCLE 1200");
    const struct
    {
        std::vector<int> selected;
        Answer answer;
        size_t linesLeft;
        bool templateLeft;
    } cases[] = {
        {{}, Answer::Cancel, 2, true},  {{}, Answer::No, 2, true},  {{}, Answer::Yes, 2, false},
        {{1}, Answer::Cancel, 2, true}, {{1}, Answer::No, 1, true}, {{0, 1}, Answer::Yes, 0, false},
    };
    for (const auto& k : cases)
    {
        // Each case starts again with a ten-bar template and two bar lines.
        CConcAttribController attr(c.Setup());
        TemplateValues t;
        t.use = true;
        t.numBars = 10;
        t.bar = 0.025;
        CSection s = attr.Section();
        ASSERT_TRUE(t.ApplyTo(s.Component(0)));
        attr.TemplateAccepted(s);
        attr.Lines() = {"RING 8*20", "RING 12*16"};
        attr.RegenerateBars();
        int asked = 0;
        attr.DeleteTemplate(k.selected,
                            [&]
                            {
                                ++asked;
                                return k.answer;
                            });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(attr.Lines().size(), k.linesLeft);
        EXPECT_EQ(attr.Working().BarLayout().Type() == CBarLayout::TypeColumn, k.templateLeft);
        EXPECT_EQ(attr.Working().TemplateRebar().NumGroups() > 0, k.templateLeft);
    }
    // Handed over as not deletable: no question, nothing deleted.
    CConcAttribController locked(c.Setup(), true);
    EXPECT_FALSE(locked.DeleteTemplateEnabled());
    int asked = 0;
    locked.DeleteTemplate({},
                          [&]
                          {
                              ++asked;
                              return Answer::Yes;
                          });
    EXPECT_EQ(asked, 0);
}

} // namespace

namespace
{

// Every plain shape must round-trip through its text in millimetres. Every catalogue profile, on
// each of its axes, must be found again in millimetres and in inches.
TEST(ShapePage, EveryShapeAndEveryCatalogueProfileComesBackToThePage)
{
    using Dims = std::array<double, kMaxShapeDims>;
    const Dims dims[] = {{1200},
                         {900, 20},
                         {600, 400},
                         {800, 600, 50},
                         {1500, 900},
                         {900, 600},
                         {900, 600, 50},
                         {800, 1200, 200, 300},
                         {400, 300, 12, 24, 20},
                         {800, 300, 600}};
    // One set of dimensions for each plain shape. The catalogue's index comes straight after the
    // last plain shape.
    ASSERT_EQ(std::size(dims), static_cast<size_t>(CatalogueShape()));
    for (int s = 0; s < CatalogueShape(); ++s)
    {
        std::string why;
        const std::string text = ShapeDescription(s, dims[s], 1000.0, &why);
        ASSERT_FALSE(text.empty()) << ShapeChoices()[s].name << ": " << why;
        Dims back{};
        EXPECT_EQ(ShapeOfDescription(text, 1000.0, back), s) << text;
        EXPECT_EQ(back, dims[s]) << text;
    }
    std::string why;
    // The catalogue choice gives no text until a profile is chosen, and says why.
    EXPECT_TRUE(ShapeDescription(CatalogueShape(), {}, 1000.0, &why).empty());
    EXPECT_EQ(why, "choose a profile");

    // A profile, written in millimetres or inches, is found again with its axis.
    for (const CSteelProfile& p : CSteelCatalogue::Standard().Profiles())
        for (bool minor : {false, true})
            for (double f : {1000.0, 1.0 / 0.0254})
            {
                // Tubes are skipped on the minor axis.
                if (minor && p.kind == CSteelProfile::KindTube) continue;
                const std::string text = CatalogueDescription({&p, minor}, f);
                const CatalogueChoice back = CatalogueOfDescription(text, f);
                EXPECT_EQ(back.profile, &p) << text;
                EXPECT_EQ(back.minor, minor) << text;
                Dims none{};
                // Catalogue text read as a shape comes back as the catalogue choice.
                EXPECT_EQ(ShapeOfDescription(text, f, none), CatalogueShape()) << text;
            }
    // An ordinary outline text matches no profile.
    EXPECT_EQ(CatalogueOfDescription("ISECTION 300 300 10 10 10", 1000.0).profile, nullptr);
}

} // namespace

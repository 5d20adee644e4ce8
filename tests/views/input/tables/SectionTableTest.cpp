// The section table: explicit rows (typed width and EI, EI from a curve), the switches
// between explicit and generated, the wizard entries with a scripted wizard, deleting and
// inserting rows with the pile's section numbers, and what follows a store.

#include "views/input/tables/SectionTable.h"
#include "engine/checks/DataChecks.h"
#include "tests/views/input/tables/TableFixture.h"
#include "views/common/ViewKinds.h"
#include "views/input/tables/TableFactory.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace
{

using namespace Xeb::Tables;
using namespace Vexal::Data;
using Xeb::MessageAnswer;
using Edit = TableCore::EditResult;
using Store = TableCore::StoreResult;

// A wizard that answers from a script: each run either applies a change and accepts, or
// cancels; it records the names it was given.
struct ScriptedWizard : ISectionWizard
{
    std::deque<std::function<void(RuzPileSect&)>> runs; // empty function: Cancel
    std::vector<std::string> names;
    bool Run(RuzPileSect& s, const std::string& name) override
    {
        names.push_back(name);
        if (runs.empty()) return false;
        auto run = runs.front();
        runs.pop_front();
        if (!run) return false;
        run(s);
        return true;
    }
};

// What an accepted wizard leaves: a composed solid circle of diameter d.
std::function<void(RuzPileSect&)> Circle(double d)
{
    return [d](RuzPileSect& s)
    {
        CSection composed(s.Name());
        composed.AddComponent(CSecComp(CSecGeom::Circle(d), Design::MatConcrete, 1));
        const std::string name = s.Name();
        s = RuzPileSect(composed);
        s.SetName(name);
    };
}

struct Sections : TableFixture
{
    ScriptedWizard* wizard = nullptr;

    CSectionTab& OpenTable()
    {
        auto& t = Open<CSectionTab>();
        auto w = std::make_unique<ScriptedWizard>();
        wizard = w.get();
        t.SetWizard(std::move(w));
        return t;
    }
    void AddExplicit(const std::string& name, double width, double ei)
    {
        Model().m_vSections.emplace_back(name, width, ei, 0);
        Model().SectionsEdited(); // as every edit of a section does
    }
    void AddConcrete()
    {
        if (Model().m_vConcreteMaterials.empty())
            Model().m_vConcreteMaterials.emplace_back("C30", 30e9, 30e6);
    }
    double EIFactor() { return Model().Units().Conversion(Vexal::DIM_BENDING_STIFFNESS); }
    double LengthFactor() { return Model().Units().Conversion(Vexal::DIM_LENGTH); }
};

TEST_F(Sections, ColumnsAndAnExplicitSectionTypedIntoAnEmptyTable)
{
    auto& t = OpenTable();
    EXPECT_NE(dynamic_cast<CSectionTab*>(MakeTable(Xeb::TplSection, *doc).get()), nullptr);
    EXPECT_EQ(t.Title(), "Section Properties");
    ASSERT_EQ(t.FieldCount(), 5);
    EXPECT_EQ(t.ColumnName(1), "Section Name");
    EXPECT_EQ(t.Field(2).entries, (std::vector<std::string>{"Explicit", "Generated"}));
    EXPECT_EQ(t.TooltipText(2), "Explicity entry or calculated width and EI");
    EXPECT_EQ(t.ColumnUnit(3), Model().Units().Label(Vexal::DIM_LENGTH, true, false));
    EXPECT_EQ(t.Field(4).entries, (std::vector<std::string>{"None"}));
    EXPECT_EQ(t.RowCount(), 1);

    // Blank width and EI on the new row pass without the blank question.
    ASSERT_EQ(t.EditCell(1, CSectionTab::FName, "Pile"), Edit::Accepted);
    ASSERT_EQ(t.EditCell(1, CSectionTab::FWidth, ""), Edit::Accepted);
    ASSERT_EQ(t.EditCell(1, CSectionTab::FWidth, "1.5"), Edit::Accepted);
    ASSERT_EQ(t.EditCell(1, CSectionTab::FEI, "2000"), Edit::Accepted);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(t.LeaveRow(), Store::Stored);
    ASSERT_EQ(Model().m_vSections.size(), 1u);
    const RuzPileSect& s = Model().m_vSections[0];
    EXPECT_EQ(s.Name(), "Pile");
    EXPECT_EQ(s.MemberType(), MemberExplicit);
    EXPECT_DOUBLE_EQ(s.GetUserWidth(), 1.5 / LengthFactor());
    EXPECT_DOUBLE_EQ(s.GetUserEI(), 2000 / EIFactor());
    EXPECT_TRUE(wizard->names.empty());
    EXPECT_EQ(LastUndoStep(), (std::vector<std::string>{"206165 1 0"}));
    EXPECT_TRUE(doc->IsModified());
    // A store tells the pile tables first, then the explorer.
    EXPECT_EQ(host.Calls("hint").front(), "hint 9");
    EXPECT_EQ(host.Calls("input item"), (std::vector<std::string>{"input item 10"}));

    // On a row that holds a section, a blank value asks.
    host.answers = {MessageAnswer::Retry};
    EXPECT_EQ(t.EditCell(1, CSectionTab::FEI, ""), Edit::Refused);
    EXPECT_EQ(host.messages.back(), "A blank entry is not acceptable");
}

TEST_F(Sections, AStoreTellsThePileTablesThenRegeneratesTheNodesThenTheExplorer)
{
    // By level: two pile levels on section 1, no nodes yet.
    AddExplicit("A", 1, 5);
    Model().m_General.SetPileInput(PileInput::ByLevel);
    Model().m_vPileLevels.resize(2);
    Model().m_vPileLevels[0].SetLevel(0);
    Model().m_vPileLevels[1].SetLevel(-10);
    auto& t = OpenTable();
    ASSERT_EQ(t.EditCell(1, CSectionTab::FWidth, std::to_string(2 * LengthFactor())),
              Edit::Accepted);
    ASSERT_EQ(t.LeaveRow(), Store::Stored);
    const auto& calls = host.calls;
    const auto hint = std::find(calls.begin(), calls.end(), "hint 9");
    const auto item = std::find(calls.begin(), calls.end(), "input item 10");
    ASSERT_NE(hint, calls.end());
    ASSERT_NE(item, calls.end());
    EXPECT_LT(hint, item);
    // The nodes were made from the levels and carry the new width.
    ASSERT_GT(Model().m_vNodes.size(), 1u);
    EXPECT_DOUBLE_EQ(Model().m_vNodes.back().GetWidth(), 2.0);
}

// The views told of a stored section read its new width and EI, not the ones kept from
// before the edit; so do the nodes made again from the pile levels.
TEST_F(Sections, TheViewsToldOfAStoreReadTheNewWidthAndEI)
{
    for (const PileInput input : {PileInput::ByNode, PileInput::ByLevel})
    {
        Model().m_vSections.clear();
        AddExplicit("A", 1, 5);
        Model().m_General.SetPileInput(input);
        Model().m_vPileLevels.resize(2);
        Model().m_vPileLevels[0].SetLevel(0);
        Model().m_vPileLevels[1].SetLevel(-10);
        auto& t = OpenTable();
        std::vector<double> seen;
        host.onHint = [&](long) { seen.push_back(Model().GetSectionWidth(1)); };
        ASSERT_EQ(t.EditCell(1, CSectionTab::FWidth, std::to_string(2 * LengthFactor())),
                  Edit::Accepted);
        ASSERT_EQ(t.LeaveRow(), Store::Stored);
        host.onHint = nullptr;
        ASSERT_FALSE(seen.empty());
        EXPECT_DOUBLE_EQ(seen.front(), 2.0) << static_cast<int>(input);
        for (const RuzXebPile& node : Model().m_vNodes)
            EXPECT_DOUBLE_EQ(node.GetWidth(), 2.0) << static_cast<int>(input);
    }
}

TEST_F(Sections, WidthOutsideItsBoundsIsRefused)
{
    AddExplicit("A", 1, 1);
    auto& t = OpenTable();
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {{"-0.001", false}, {"0", true}, {"1e12", true}, {"1.1e12", false}};
    for (const auto& c : cases)
    {
        host.messages.clear();
        EXPECT_EQ(t.EditCell(1, CSectionTab::FWidth, c.text) == Edit::Accepted, c.accepted)
            << c.text;
        EXPECT_EQ(host.messages.empty(), c.accepted) << c.text;
    }
}

// A width typed in another unit that converts to a bound of the data checks is that bound:
// 20 m typed as 65.61679790026247 ft is 20.000000000000004 m once converted, and 1 mm typed
// as 0.00328083989501312 ft is 0.000999999999999999 m; both pass the checks. A width truly
// beyond either bound is still named.
TEST_F(Sections, AWidthTypedInFeetAtABoundOfTheDataChecksPassesThem)
{
    ASSERT_TRUE(Model().Units().SetUnitString(Vexal::DIM_LENGTH, "ft"));
    AddExplicit("A", 1, 1e9);
    ByNode(3);
    for (RuzXebPile& node : Model().m_vNodes)
        node.SetSection(1);
    auto& t = OpenTable();
    const struct
    {
        const char* typed;
        bool passes;
    } cases[] = {
        {"65.61679790026247", true},   // 20 m
        {"0.00328083989501312", true}, // 1 mm
        {"65.617", false},             // 20.0000616 m
        {"0.00328", false},            // 0.999744 mm
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(t.EditCell(1, CSectionTab::FWidth, c.typed), Edit::Accepted);
        ASSERT_EQ(t.LeaveRow(), Store::Stored);
        const double width = Model().GetSectionWidth(1);
        // The premise: converted, the width lies just beyond the bound it stands for.
        EXPECT_TRUE(width > Vexal::Engine::kMaxSectionWidth ||
                    width < Vexal::Engine::kMinSectionWidth)
            << width;
        std::string named;
        for (const auto& line : Vexal::Engine::CheckAnalysisData(Model()).vLines)
            if (line.sText.find("Section 1: the width") != std::string::npos) named = line.sText;
        EXPECT_EQ(named.empty(), c.passes) << named;
    }
}

TEST_F(Sections, EIFromTheFirstSegmentOfACurveOrTheTypedEIWhenTheCurveGivesNone)
{
    Model().m_vMomentCurvature.resize(3);
    Model().m_vMomentCurvature[0].SetName("Good");
    Model().m_vMomentCurvature[0].m_vPoints = {{0, 0}, {0.01, 100}, {0.02, 150}};
    Model().m_vMomentCurvature[1].SetName("One point");
    Model().m_vMomentCurvature[1].m_vPoints = {{0, 0}};
    Model().m_vMomentCurvature[2].SetName("Flat");
    Model().m_vMomentCurvature[2].m_vPoints = {{0.01, 0}, {0.01, 50}};
    const struct
    {
        const char* curve;
        int number;
        double ei; // stored
        bool warned;
    } cases[] = {{"Good", 1, 10000, false}, {"One point", 2, 777, true}, {"Flat", 3, 777, true}};
    for (const auto& c : cases)
    {
        Model().m_vSections.clear();
        AddExplicit("A", 1, 5);
        auto& t = OpenTable();
        ASSERT_EQ(t.EditCell(1, CSectionTab::FEI, std::to_string(777 * EIFactor())),
                  Edit::Accepted);
        ASSERT_EQ(t.EditCell(1, CSectionTab::FCurve, c.curve), Edit::Accepted);
        EXPECT_EQ(t.State(1, CSectionTab::FEI), StateNotApplicable);
        ASSERT_EQ(t.LeaveRow(), Store::Stored) << c.curve;
        const RuzPileSect& s = Model().m_vSections[0];
        EXPECT_NEAR(s.GetUserEI(), c.ei, 1e-9 * c.ei) << c.curve;
        EXPECT_EQ(s.GetMomentCurvature(), c.number);
        EXPECT_EQ(!host.messages.empty(), c.warned) << c.curve;
        // After the store the EI cell shows the value with the curve's state.
        EXPECT_EQ(t.State(1, CSectionTab::FEI), StateNotApplicable);
        EXPECT_NEAR(std::stod(t.EditText(1, CSectionTab::FEI)), c.ei * EIFactor(),
                    1e-9 * c.ei * EIFactor());
    }
}

TEST_F(Sections, ACurveNumberThatNamesNoCurveIsNeverRead)
{
    AddExplicit("A", 1, 5);
    Model().m_vSections[0].SetMomentCurvature(4); // the curve was deleted
    Model().m_vMomentCurvature.resize(1);
    auto& t = OpenTable();
    EXPECT_EQ(t.DisplayText(1, CSectionTab::FCurve), "None");
    EXPECT_EQ(t.State(1, CSectionTab::FEI), StateEditable);
    ASSERT_EQ(t.EditCell(1, CSectionTab::FName, "B"), Edit::Accepted);
    ASSERT_EQ(t.LeaveRow(), Store::Stored);
    EXPECT_EQ(Model().m_vSections[0].GetMomentCurvature(), 0);
    EXPECT_DOUBLE_EQ(Model().m_vSections[0].GetUserEI(), 5);
}

TEST_F(Sections, SwitchingBetweenExplicitAndGenerated)
{
    AddConcrete();
    AddExplicit("A", 1, 5);
    auto& t = OpenTable();

    // Explicit to generated opens the wizard; Cancel keeps the row explicit (and stores
    // the row's other values).
    wizard->runs = {nullptr};
    ASSERT_EQ(t.EditCell(1, CSectionTab::FType, "Generated"), Edit::Accepted);
    EXPECT_EQ(t.State(1, CSectionTab::FWidth), StateReadOnly);
    ASSERT_EQ(t.EditCell(1, CSectionTab::FName, "Renamed"), Edit::Accepted);
    ASSERT_EQ(t.LeaveRow(), Store::Stored);
    EXPECT_EQ(wizard->names, (std::vector<std::string>{"Renamed"}));
    EXPECT_EQ(Model().m_vSections[0].MemberType(), MemberExplicit);
    EXPECT_EQ(Model().m_vSections[0].Name(), "Renamed");
    EXPECT_EQ(t.State(1, CSectionTab::FWidth), StateEditable);

    // Accepted: a generated row whose width comes from the outline, read-only.
    wizard->runs = {Circle(0.9)};
    ASSERT_EQ(t.EditCell(1, CSectionTab::FType, "Generated"), Edit::Accepted);
    ASSERT_EQ(t.LeaveRow(), Store::Stored);
    EXPECT_EQ(Model().m_vSections[0].MemberType(), MemberComposed);
    EXPECT_EQ(t.DisplayText(1, CSectionTab::FType), "Generated");
    EXPECT_NEAR(std::stod(t.EditText(1, CSectionTab::FWidth)), 0.9 * LengthFactor(), 1e-12);
    EXPECT_GT(std::stod(t.EditText(1, CSectionTab::FEI)), 0.0);
    EXPECT_EQ(t.State(1, CSectionTab::FWidth), StateReadOnly);
    EXPECT_EQ(t.State(1, CSectionTab::FEI), StateReadOnly);

    // Back to explicit: member type 1 with the user values the wizard left, 0.
    ASSERT_EQ(t.EditCell(1, CSectionTab::FType, "Explicit"), Edit::Accepted);
    ASSERT_EQ(t.LeaveRow(), Store::Stored);
    const RuzPileSect& s = Model().m_vSections[0];
    EXPECT_EQ(s.MemberType(), MemberExplicit);
    EXPECT_EQ(s.GetUserWidth(), 0.0);
    EXPECT_EQ(s.GetUserEI(), 0.0);
    EXPECT_EQ(t.DisplayText(1, CSectionTab::FWidth), "0.000");
}

TEST_F(Sections, WizardEntries)
{
    AddConcrete();
    AddExplicit("A", 1, 5);
    AddExplicit("B", 2, 6);
    auto& t = OpenTable();

    // A block of records: the message, nothing else.
    t.OnWizard(1, 2);
    EXPECT_EQ(host.messages.back(), "The wizard does not operate on a block of records:\nonly on "
                                    "a single selected record or the current record.");
    EXPECT_TRUE(wizard->names.empty());

    // On the append row: "Section 3", appended only when accepted.
    wizard->runs = {nullptr, Circle(1.2)};
    t.OnWizard(3, 1);
    EXPECT_EQ(Model().m_vSections.size(), 2u);
    EXPECT_EQ(doc->m_undo.NumUndoSteps(), 0u);
    t.OnWizard(3, 1);
    ASSERT_EQ(Model().m_vSections.size(), 3u);
    EXPECT_EQ(wizard->names, (std::vector<std::string>{"Section 3", "Section 3"}));
    EXPECT_EQ(Model().m_vSections[2].Name(), "Section 3");
    EXPECT_EQ(LastUndoStep(), (std::vector<std::string>{"206165 3 0"}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NEAR(Model().GetSectionWidth(3), 1.2, 1e-12);

    // The popup works on the row clicked and keeps that row's name; a row that holds
    // nothing says how to open it.
    wizard->names.clear();
    wizard->runs = {Circle(0.5)};
    t.MenuCommand(CSectionTab::CmdPopupWizard, 1);
    EXPECT_EQ(wizard->names, (std::vector<std::string>{"A"}));
    EXPECT_EQ(Model().m_vSections[0].Name(), "A");
    EXPECT_EQ(Model().m_vSections[0].MemberType(), MemberComposed);
    t.MenuCommand(CSectionTab::CmdPopupWizard, 0);
    EXPECT_EQ(host.messages.back(),
              "To open the section wizard right click anywhere on the row that you wish to edit.");
    ASSERT_EQ(t.MenuEntries(1).size(), 1u);
    EXPECT_EQ(t.MenuEntries(1)[0].text, "&Wizard");

    // A double click opens the wizard on generated rows only.
    wizard->names.clear();
    wizard->runs = {Circle(0.6)};
    t.DoubleClick(2, 1);
    EXPECT_TRUE(wizard->names.empty());
    t.DoubleClick(3, 1);
    EXPECT_EQ(wizard->names, (std::vector<std::string>{"Section 3"}));
    EXPECT_NEAR(Model().GetSectionWidth(3), 0.6, 1e-12);

    // Undo gives the section back as it was before the wizard.
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_NEAR(Model().GetSectionWidth(3), 1.2, 1e-12);
}

// Width and EI are kept from the first read: an edit of a section afterwards (by the
// wizard, by a typed row, by undo) reaches what the analysis reads at the nodes, the
// nodes' copies and the table.
TEST_F(Sections, AnEditAfterAReadReachesTheNodesAndTheTable)
{
    AddConcrete();
    RuzPileSect bored;
    bored.SetName("Bored");
    Circle(1.0)(bored);
    Model().m_vSections = {bored};
    AddExplicit("Driven", 0.5, 1e8);
    ByNode(3);
    for (int i = 0; i < 3; ++i)
        Model().m_vNodes[static_cast<size_t>(i)].SetSection(i < 2 ? 1 : 2);
    auto& t = OpenTable();
    const double before = Model().GetEIAtNode(0);
    ASSERT_GT(before, 0.0);

    auto shown = [&t](int row) { return std::stod(t.DisplayText(row, CSectionTab::FEI)); };
    auto expectEverywhere = [&](int node, int row, double ei)
    {
        EXPECT_NEAR(Model().GetEIAtNode(node), ei, 1e-9 * ei);
        EXPECT_NEAR(Model().m_vNodes[static_cast<size_t>(node)].GetEI(), ei, 1e-9 * ei);
        EXPECT_NEAR(shown(row), ei * EIFactor(), 1e-3 * ei * EIFactor());
    };

    wizard->runs = {Circle(1.2)};
    t.OnWizard(1, 1);
    expectEverywhere(0, 1, before * std::pow(1.2, 4));

    ASSERT_EQ(Row(2, {{CSectionTab::FEI, "5000"}}), Store::Stored);
    expectEverywhere(2, 2, 5000 / EIFactor());

    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_DOUBLE_EQ(Model().GetEIAtNode(2), 1e8);
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_NEAR(Model().GetEIAtNode(0), before, 1e-9 * before);
}

TEST_F(Sections, ATypedRowIsStoredBeforeTheWizardOpensOnIt)
{
    AddConcrete();
    auto& t = OpenTable();
    wizard->runs = {Circle(0.8), Circle(0.7)};
    t.OnWizard(1, 1);
    ASSERT_EQ(Model().m_vSections.size(), 1u);

    // A new name typed into the generated row, then a double click on it.
    ASSERT_EQ(t.EditCell(1, CSectionTab::FName, "Bored"), Edit::Accepted);
    t.DoubleClick(1, CSectionTab::FWidth);
    EXPECT_EQ(wizard->names.back(), "Bored");
    EXPECT_EQ(Model().m_vSections[0].Name(), "Bored");
    EXPECT_FALSE(t.HasPending());
    EXPECT_NEAR(Model().GetSectionWidth(1), 0.7, 1e-12);

    // A typed row that is not stored (the results question cancelled) keeps it closed.
    ASSERT_EQ(t.EditCell(2, CSectionTab::FName, "Half"), Edit::Accepted);
    ASSERT_EQ(t.EditCell(2, CSectionTab::FWidth, "5"), Edit::Accepted);
    host.answers = {MessageAnswer::Cancel}; // the results question of the typed row
    WithResults();
    wizard->names.clear();
    t.MenuCommand(CSectionTab::CmdPopupWizard, 1);
    EXPECT_TRUE(wizard->names.empty());
}

TEST_F(Sections, AWizardResultAsksTheResultsQuestion)
{
    AddConcrete();
    AddExplicit("A", 1, 5);
    WithResults();
    auto& t = OpenTable();
    wizard->runs = {Circle(0.5), Circle(0.5)};
    host.answers = {MessageAnswer::Cancel};
    t.OnWizard(1, 1);
    EXPECT_EQ(Model().m_vSections[0].MemberType(), MemberExplicit);
    EXPECT_FALSE(Model().m_vResults.empty());
    EXPECT_FALSE(doc->IsModified());

    t.OnWizard(1, 1);
    EXPECT_EQ(Model().m_vSections[0].MemberType(), MemberComposed);
    EXPECT_TRUE(Model().m_vResults.empty());
}

TEST_F(Sections, ByLevelTheLevelsHoldTheSections)
{
    AddExplicit("S1", 1, 1);
    AddExplicit("S2", 2, 2);
    Model().m_General.SetPileInput(PileInput::ByLevel);
    Model().m_vPileLevels.resize(2);
    Model().m_vPileLevels[0].SetSection(2);
    Model().m_vPileLevels[1].SetSection(2);
    auto& t = OpenTable();
    EXPECT_FALSE(t.DeleteRows(2, 2));
    EXPECT_EQ(Model().m_vSections.size(), 2u);
    EXPECT_EQ(doc->m_undo.NumUndoSteps(), 0u);
    ASSERT_TRUE(t.DeleteRows(1, 1));
    EXPECT_EQ(Model().m_vPileLevels[0].GetSection(), 1);
    EXPECT_EQ(Model().m_vPileLevels[1].GetSection(), 1);
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vSections.size(), 2u);
    EXPECT_EQ(Model().m_vPileLevels[1].GetSection(), 2);
}

TEST_F(Sections, DeletingAndInsertingRowsKeepsThePileOnItsSections)
{
    AddExplicit("S1", 1, 1);
    AddExplicit("S2", 2, 2);
    AddExplicit("S3", 3, 3);
    auto& t = OpenTable();

    // Rows 2..4 of three: rows 2 and 3 and a count of 2 in one step; Undo restores them.
    ASSERT_TRUE(t.DeleteRows(2, 4));
    EXPECT_EQ(LastUndoStep(),
              (std::vector<std::string>{"206165 2 0 old", "206165 3 0 old", "206165 2 2"}));
    ASSERT_EQ(Model().m_vSections.size(), 1u);
    ASSERT_TRUE(doc->OnEditUndo());
    ASSERT_EQ(Model().m_vSections.size(), 3u);
    EXPECT_EQ(Model().m_vSections[1].Name(), "S2");
    EXPECT_EQ(Model().m_vSections[2].Name(), "S3");

    // A section that nodes use stays; the nodes above a deleted one follow it.
    ByNode(3);
    Model().m_vNodes[0].SetSection(1);
    Model().m_vNodes[1].SetSection(3);
    Model().m_vNodes[2].SetSection(3);
    host.messages.clear();
    EXPECT_FALSE(t.DeleteRows(3, 3));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("Section 3 is used by the pile"), std::string::npos);
    EXPECT_EQ(Model().m_vSections.size(), 3u);

    ASSERT_TRUE(t.DeleteRows(2, 2));
    EXPECT_EQ(Model().m_vNodes[1].GetSection(), 2);
    EXPECT_EQ(Model().GetWidthAtNode(1), 3.0);
    ASSERT_TRUE(t.InsertRows(1, 2));
    EXPECT_EQ(Model().m_vNodes[0].GetSection(), 3);
    EXPECT_EQ(Model().m_vNodes[2].GetSection(), 4);
    EXPECT_EQ(Model().GetWidthAtNode(0), 1.0);
    EXPECT_EQ(Model().GetWidthAtNode(2), 3.0);
    EXPECT_EQ(host.Calls("hint").back(), "hint 9");

    // Each is one undo step, sections and nodes together.
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vSections.size(), 2u);
    EXPECT_EQ(Model().m_vNodes[2].GetSection(), 2);
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vSections.size(), 3u);
    EXPECT_EQ(Model().m_vNodes[2].GetSection(), 3);
    EXPECT_EQ(Model().GetWidthAtNode(2), 3.0);
}

// Find, Replace in the current cell and Replace All read "Match case" and "Whole word"
// alike; a replaced cell is stored as a typed one, and each replacement undoes as one step.
TEST_F(Sections, FindAndReplaceHonourMatchCaseAndWholeWord)
{
    const std::vector<std::string> names{"Section 1", "Sections A", "section_1"};
    for (const std::string& n : names)
        AddExplicit(n, 1, 5);
    auto& t = OpenTable();
    auto shown = [&]
    {
        std::vector<std::string> out;
        for (int r = 1; r <= 3; ++r)
            out.push_back(t.DisplayText(r, CSectionTab::FName));
        return out;
    };
    using Names = std::vector<std::string>;
    const struct
    {
        bool matchCase, wholeWord;
        std::vector<int> found; // the rows Find visits from row 1 onwards
        bool replaced;          // Replace in the cell "Section 1"
        Names all;              // after Replace All
    } cases[] = {
        {false, false, {2, 3, 1}, true, {"Pile 1", "Piles A", "Pile_1"}},
        {true, false, {3}, false, {"Section 1", "Sections A", "Pile_1"}},
        {false, true, {1}, true, {"Pile 1", "Sections A", "section_1"}},
        {true, true, {}, false, names},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("match case ") + (c.matchCase ? "on" : "off") + ", whole word " +
                     (c.wholeWord ? "on" : "off"));
        const TableCore::FindOptions how{c.matchCase, c.wholeWord};
        std::vector<int> found;
        std::pair<int, int> at{1, CSectionTab::FName};
        for (int i = 0; i < 3; ++i)
        {
            at = t.FindCell("section", at.first, at.second, true, how);
            if (at.first == 0 || (!found.empty() && at.first == found.front())) break;
            EXPECT_EQ(at.second, CSectionTab::FName);
            found.push_back(at.first);
        }
        EXPECT_EQ(found, c.found);

        EXPECT_EQ(t.ReplaceInCell(1, CSectionTab::FName, "section", "Pile", how), c.replaced);
        if (c.replaced)
        {
            ASSERT_EQ(t.LeaveRow(), Store::Stored);
            EXPECT_EQ(Model().m_vSections[0].Name(), "Pile 1");
            EXPECT_EQ(LastUndoStep(), (std::vector<std::string>{"206165 1 0 old"}));
            ASSERT_TRUE(doc->OnEditUndo());
        }
        EXPECT_FALSE(t.HasPending());
        EXPECT_FALSE(doc->OnUpdateEditUndo());
        EXPECT_EQ(shown(), names);

        const int changed = static_cast<int>(std::count_if(c.all.begin(), c.all.end(),
                                                           [&, r = 0](const std::string& n) mutable
                                                           { return n != names[r++]; }));
        EXPECT_EQ(t.ReplaceAll("section", "Pile", how), changed);
        EXPECT_EQ(shown(), c.all);
        if (changed > 0)
        {
            ASSERT_TRUE(doc->OnEditUndo()); // one step takes every replacement back
            EXPECT_FALSE(doc->OnUpdateEditUndo());
        }
        EXPECT_EQ(shown(), names);
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(Model().m_vSections[i].Name(), names[i]);
    }
    // A cell without a match is left as it is.
    EXPECT_FALSE(t.ReplaceInCell(2, CSectionTab::FWidth, "section", "Pile", {}));
    EXPECT_FALSE(t.HasPending());
}

} // namespace

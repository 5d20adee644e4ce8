// The partial-factor dialog's rules: the sets it offers, Add and Modify with their
// names and refusals, numbers typed wrongly, and what Apply puts into the model.

#include "views/input/forms/PartialFactorSets.h"

#include "tests/views/input/forms/FormsFixture.h"

#include <gtest/gtest.h>

namespace
{

using Vexal::Data::RuzXebPartialFactor;
using Xeb::Forms::PartialFactorSets;

struct PartialFactors : ::testing::Test
{
    // The program's library: the three built-in sets and one of the user's.
    std::vector<RuzXebPartialFactor> app = Vexal::Data::BuiltInPartialFactorSets();
    PartialFactors()
    {
        RuzXebPartialFactor mine;
        mine.Set("Mine", 1.1, 0.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, true);
        app.push_back(mine);
    }
    static PartialFactorSets::Texts Texts(const PartialFactorSets& d)
    {
        PartialFactorSets::Texts t;
        for (int f = 0; f < PartialFactorSets::FieldCount; ++f)
            t[static_cast<size_t>(f)] = d.FieldText(f);
        return t;
    }
};

TEST_F(PartialFactors, OpeningShowsTheModelsSetAndAnIndexOutOfRangeShowsTheFirst)
{
    PartialFactorSets d(app);
    ASSERT_EQ(d.Names().size(), 4u);
    EXPECT_EQ(d.Names()[0], "SLS");
    d.SetSelectedIndex(3);
    EXPECT_EQ(d.SelectedIndex(), 3);
    // Variable disturbing/restoring, permanent disturbing/restoring, then the soil.
    const PartialFactorSets::Values mine{1.3, 0.1, 1.2, 1.1, 1.4, 1.5, 1.6, 1.7};
    EXPECT_EQ(d.Fields(), mine);
    for (int bad : {-1, 4, 99})
    {
        d.SetSelectedIndex(bad);
        EXPECT_EQ(d.SelectedIndex(), 0) << bad;
        EXPECT_EQ(d.Fields(), PartialFactorSets::ValuesOf(app[0])) << bad;
    }
}

TEST_F(PartialFactors, AddWithATakenNameNumbersItAndSelectsTheNewSet)
{
    app.pop_back(); // the three built-in sets only
    PartialFactorSets d(app);
    d.SetSelectedIndex(0);
    auto t = Texts(d);
    t[PartialFactorSets::UnitWeight] = "1.25";
    ASSERT_FALSE(d.ReadFields(t));
    EXPECT_EQ(d.Add("SLS"), "SLS(4)");
    ASSERT_EQ(app.size(), 4u); // the program's library keeps it
    EXPECT_EQ(app.back().Name(), "SLS(4)");
    EXPECT_TRUE(app.back().m_bUserSet.Value());
    EXPECT_DOUBLE_EQ(app.back().Get(RuzXebPartialFactor::UnitWeight), 1.25);
    EXPECT_EQ(d.SelectedIndex(), 3);
    // Apply applies the set shown, the new one.
    const auto applied = d.SetToApply();
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->Name(), "SLS(4)");
    EXPECT_EQ(d.Add("Fresh name"), "Fresh name");
}

TEST_F(PartialFactors, ModifyRefusesABuiltInSetAndChangesAUserSetInBothLists)
{
    PartialFactorSets d(app);
    d.SetSelectedIndex(0);
    auto t = Texts(d);
    t[PartialFactorSets::FrictionAngle] = "2";
    ASSERT_FALSE(d.ReadFields(t));
    EXPECT_FALSE(d.Modify(0, "SLS"));
    EXPECT_EQ(app[0].Get(RuzXebPartialFactor::FrictionAngle),
              Vexal::Data::BuiltInPartialFactorSets()[0].Get(RuzXebPartialFactor::FrictionAngle));
    EXPECT_EQ(d.Sets()[0].Name(), "SLS");

    d.Select(3);
    t = Texts(d);
    t[PartialFactorSets::FrictionAngle] = "1.9";
    ASSERT_FALSE(d.ReadFields(t));
    ASSERT_TRUE(d.Modify(3, "Mine"));
    EXPECT_DOUBLE_EQ(app[3].Get(RuzXebPartialFactor::FrictionAngle), 1.9);
    EXPECT_DOUBLE_EQ(d.Sets()[3].Get(RuzXebPartialFactor::FrictionAngle), 1.9);
    EXPECT_EQ(app[3].Name(), "Mine");

    // A typed name leaves the list without a selection: the set modified stays in range.
    ASSERT_TRUE(d.Modify(-1, "SLS"));
    EXPECT_EQ(d.SelectedIndex(), 3);
    EXPECT_EQ(app[3].Name(), "SLS(5)");
    EXPECT_EQ(app.size(), 4u);
}

TEST_F(PartialFactors, ATextThatIsNoNumberReadsNothingAndNothingUnstoredIsApplied)
{
    PartialFactorSets d(app);
    d.SetSelectedIndex(3);
    const auto before = d.Fields();
    auto t = Texts(d);
    t[PartialFactorSets::VariableDisturbing] = "0.9";
    t[PartialFactorSets::DrainedCohesion] = "1,25"; // a comma is no decimal point here
    EXPECT_EQ(d.ReadFields(t), PartialFactorSets::DrainedCohesion);
    EXPECT_EQ(d.Fields(), before);
    t[PartialFactorSets::DrainedCohesion] = "";
    EXPECT_EQ(d.ReadFields(t), PartialFactorSets::DrainedCohesion);

    // Factors typed but neither modified nor added: Apply has nothing to apply.
    t[PartialFactorSets::DrainedCohesion] = "1.25";
    ASSERT_FALSE(d.ReadFields(t));
    EXPECT_FALSE(d.SetToApply());
    d.Select(3); // shown again as stored
    EXPECT_TRUE(d.SetToApply());
}

using PartialFactorCommand = FormsFixture;

TEST_F(PartialFactorCommand, IsRefusedWithoutPartialFactorsAndAppliesTheChosenSetWithHint7)
{
    doc->m_model.m_PartialFactor.m_nUse = 0;
    const auto refusal = Xeb::Forms::PartialFactorsRefusal(*doc);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, "Partial factors are currently not activated, please select the 'use "
                        "partial factors' option in the general data dialog");
    doc->m_model.m_PartialFactor.m_nUse = 1;
    EXPECT_FALSE(Xeb::Forms::PartialFactorsRefusal(*doc));

    std::vector<RuzXebPartialFactor> library = Vexal::Data::BuiltInPartialFactorSets();
    PartialFactorSets d(library);
    d.SetSelectedIndex(2);
    Xeb::Forms::ApplyPartialFactorSet(*doc, *d.SetToApply(), d.SelectedIndex());
    const RuzXebPartialFactor& used = doc->m_model.m_PartialFactor;
    EXPECT_TRUE(used.IsUsed());
    EXPECT_EQ(used.Name(), library[2].Name());
    EXPECT_EQ(used.m_nLibraryIndex.Value(), 2);
    EXPECT_EQ(Xeb::Forms::ModelPartialFactorIndex(*doc), 2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Called("hint 7"));
}

TEST_F(PartialFactorCommand, OtherFactorsThanTheModelsAskBeforeTheResultsGo)
{
    std::vector<RuzXebPartialFactor> library = Vexal::Data::BuiltInPartialFactorSets();
    doc->m_model.m_PartialFactor = library[1];
    doc->m_model.m_PartialFactor.m_nUse = 1;
    AddResults();
    // The same set again changes no result.
    EXPECT_TRUE(Xeb::Forms::ApplyPartialFactorSet(*doc, library[1], 1));
    EXPECT_EQ(M().m_vResults.size(), 1u);
    EXPECT_FALSE(
        Called("show: This change will invalidate your results and they will be deleted."));
    // Another set: the question first; Cancel applies nothing.
    host.answers.push_back(Xeb::MessageAnswer::Cancel);
    EXPECT_FALSE(Xeb::Forms::ApplyPartialFactorSet(*doc, library[2], 2));
    EXPECT_EQ(M().m_PartialFactor.Name(), library[1].Name());
    EXPECT_EQ(M().m_vResults.size(), 1u);
    EXPECT_TRUE(Xeb::Forms::ApplyPartialFactorSet(*doc, library[2], 2));
    EXPECT_EQ(M().m_PartialFactor.Name(), library[2].Name());
    EXPECT_TRUE(M().m_vResults.empty());
}

} // namespace

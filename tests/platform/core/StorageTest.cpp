// Stored values and the record bases.
#include "platform/core/Storage.h"
#include "platform/core/Entity.h"
#include "platform/core/Version.h"

#include <gtest/gtest.h>

using namespace Vexal;

TEST(StorageName, FormsAndCopies)
{
    // A default name is empty and has no dimension.
    EXPECT_TRUE(StorageName().IsEmpty());
    EXPECT_EQ(StorageName().GetDimension(), DIM_NONE);
    // A single argument sets only the id, and the dimension is 0.
    StorageName byId(538);
    EXPECT_EQ(byId.Id(), 538);
    EXPECT_EQ(byId.GetDimension(), 0);
    StorageName full(DIM_LENGTH, 433);
    EXPECT_EQ(full.GetDimension(), 2);
    EXPECT_EQ(full.Id(), 433);
    EXPECT_EQ(full.JsonMemberName(), "Level");
    // The third argument is a second id, read back through AltId.
    StorageName alt(0, 479, 548);
    EXPECT_EQ(alt.Id(), 479);
    EXPECT_EQ(alt.AltId(), 548);
    StorageName copy = full;
    EXPECT_EQ(copy, full);
    copy = alt;
    EXPECT_EQ(copy, alt);
}

TEST(Storage, PlainAssignmentKeepsTheNameCopyTakesBoth)
{
    StoredDouble level{0.0, StorageName(DIM_LENGTH, 433)};
    level = 2.5;
    EXPECT_EQ(level.Value(), 2.5);
    EXPECT_EQ(level.Name(), StorageName(DIM_LENGTH, 433));
    level = 3; // an int converts
    double d = level;
    EXPECT_EQ(d, 3.0);
    // Value() returns a modifiable reference, so the value can be changed in place.
    level.Value() += 1.0;
    EXPECT_EQ(level.Value(), 4.0);

    StoredDouble other{9.0, StorageName(DIM_FORCE, 441)};
    // Assigning a whole stored value copies its name too, so other takes dimension DIM_LENGTH and
    // id 433.
    other = level; // value and name
    EXPECT_EQ(other, level);
    other.Set(1.0);
    EXPECT_EQ(level.Value(), 4.0); // independent

    StoredString name{"Clay", 538};
    name = std::string("Sand");
    EXPECT_EQ(name.Value(), "Sand");
    EXPECT_EQ(name.Id(), 538);
    StoredBool flag{true, 541};
    flag = false;
    EXPECT_FALSE(flag);
    // Constructed from a name alone, the value starts at zero.
    StoredInt count(StorageName(465));
    EXPECT_EQ(count.Value(), 0);
}

namespace
{
class Record : public NamedEntity
{
public:
    Record() : NamedEntity(538, "") {}
    // Clone goes through the copy constructor, so every field, including m_dValue, is duplicated
    // into a separate object.
    std::unique_ptr<BaseEntity> Clone() const override { return std::make_unique<Record>(*this); }
    StoredDouble m_dValue{1.0, StorageName(DIM_STRESS, 530)};
};
} // namespace

TEST(Entity, CopiesAndClonesAreIndependent)
{
    Record r;
    r.SetName("Stratum 1");
    r.SetSid("S1");
    r.SetRecs({1, 2});
    r.PushRec(3);
    r.m_dValue = 5.0;
    // SCStrName carries the id given to the NamedEntity constructor.
    EXPECT_EQ(r.SCStrName().Id(), 538);

    std::unique_ptr<BaseEntity> clone = r.Clone();
    // The cast checks that Clone returns the derived type and not only the base.
    auto* pRecord = dynamic_cast<Record*>(clone.get());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->Name(), "Stratum 1");
    EXPECT_EQ(pRecord->Sid(), "S1");
    EXPECT_EQ(pRecord->Recs(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pRecord->m_dValue.Value(), 5.0);

    Record copy = r;
    r.SetName("changed");
    r.ClearRec();
    r.m_dValue = 0.0;
    EXPECT_EQ(copy.Name(), "Stratum 1");
    EXPECT_EQ(copy.Recs().size(), 3u);
    EXPECT_EQ(pRecord->Name(), "Stratum 1");
    EXPECT_TRUE(r.Recs().empty());

    // Equality depends on the name: renaming b makes the two compare unequal.
    NamedEntity a(0, "x");
    NamedEntity b = a;
    EXPECT_EQ(a, b);
    b.SetName("y");
    EXPECT_FALSE(a == b);
}

TEST(Version, OrdersByMajorThenMinor)
{
    EXPECT_LT(CVersion(1, 9), CVersion(2, 0));
    EXPECT_LT(CVersion(2, 0), CVersion(2, 1));
    EXPECT_EQ(CVersion(15, 0).Major(), 15);
    CVersion v;
    v.SetMajor(5);
    // SetMajor leaves the minor number at its default of 0.
    EXPECT_EQ(v, CVersion(5, 0));
}

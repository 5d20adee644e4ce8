#include "views/input/tables/SectionTable.h"
#include "views/input/tables/TableFactory.h"

#include "platform/core/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplSection, CSectionTab);

using Vexal::Data::CRuzMomentCurvature;
using Vexal::Data::MemberComposed;
using Vexal::Data::MemberExplicit;
using Vexal::Data::RuzPileSect;
using Vexal::Data::RuzXebPile;

namespace
{

// The entries of the input type column (none chosen yet: blank).
constexpr int kTypeBlank = 0;
constexpr int kTypeExplicit = 1;
constexpr int kTypeComposed = 2;

SectionWizardFactory& Factory()
{
    static SectionWizardFactory factory;
    return factory;
}

std::string SectionName(int number)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "Section %d", number);
    return buf;
}

const Vexal::StringTableEntry kSectionStrings[] = {
    {45200, "Enter unique name for section"},
    {45201, "Explicity entry or calculated width and EI"},
    {45202, "Pile diameter"},
    {45203, "Pile stiffness in plane perpendicular\nto direction of load"},
};

void RegisterStrings()
{
    static const bool done =
        Vexal::RegisterStrings(kSectionStrings, sizeof kSectionStrings / sizeof kSectionStrings[0]);
    (void)done;
}

} // namespace

void SetSectionWizardFactory(SectionWizardFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<ISectionWizard> MakeSectionWizard(CXebDoc& doc)
{
    return Factory() ? Factory()(doc) : nullptr;
}

CSectionTab::CSectionTab(CXebDoc& doc, std::unique_ptr<ISectionWizard> wizard)
    : RecordTable(doc, UndoKeySections), m_pWizard(std::move(wizard))
{
    RegisterStrings();
}

void CSectionTab::DefineTable()
{
    Heading(0, "No.", "");
    Heading(FName, "Section Name", "");
    AddStringField(20, StateEditable, 45200);
    m_typeEntries = {"Explicit", "Generated"};
    Heading(FType, "Input Type", "");
    AddComboField(12, StateEditable, m_typeEntries, 45201);
    Heading(FWidth, "Effective Width", Quantity(DIM_LENGTH));
    AddDoubleField(12, 3, StateEditable, 45202);
    m_curveEntries = {"None"};
    for (const CRuzMomentCurvature& c : Model().m_vMomentCurvature)
        m_curveEntries.push_back(c.Name());
    Heading(FCurve, "Moment Curvature", "");
    AddComboField(18, StateEditable, m_curveEntries, 0);
    Heading(FEI, "EI", Quantity(DIM_BENDING_STIFFNESS));
    AddDoubleField(12, 1, StateEditable, 45203);
    SetUp("Section Properties", [this] { return static_cast<int>(Model().m_vSections.size()); });
}

int CSectionTab::CurveOf(const RuzPileSect& s) const
{
    const int n = s.GetMomentCurvature();
    // A number left behind by a deleted curve names nothing.
    return n >= 1 && n <= static_cast<int>(Model().m_vMomentCurvature.size()) &&
                   n < static_cast<int>(m_curveEntries.size())
               ? n
               : 0;
}

void CSectionTab::SetValueStates(int row, bool explicitRow, int curve)
{
    const int state = explicitRow ? StateEditable : StateReadOnly;
    SetDisplayFlag(row, FWidth, state);
    SetDisplayFlag(row, FEI, curve > 0 ? StateNotApplicable : state);
}

void CSectionTab::LoadRec(int row)
{
    if (row < 1 || Model().m_vSections.empty()) return;
    const RuzPileSect& s = AtRow(Model().m_vSections, row);
    SetFieldText(FName, s.Name());
    SetFieldValue(FType, s.IsExplicit() ? kTypeExplicit : kTypeComposed);
    Show(FWidth, Model().GetSectionWidth(s));
    Show(FEI, Model().GetSectionEI(s));
    const int curve = CurveOf(s);
    SetFieldValue(FCurve, curve + 1);
    SetValueStates(row, s.IsExplicit(), curve);
}

bool CSectionTab::CheckField(int row, int field, bool show)
{
    if (IsPasting()) return true;
    switch (field)
    {
    case FType:
    case FCurve:
    {
        // The value cells follow the input type and the curve while the user edits.
        const int type = GetComboFieldValue(FType);
        if (type == kTypeBlank) return true;
        SetValueStates(row, type == kTypeExplicit, GetComboFieldValue(FCurve) > 1 ? 1 : 0);
        return true;
    }
    case FWidth:
        return RangeCheck(GetDoubleFieldValue(FWidth), FWidth, 0.0, 1e12, show);
    default:
        return true;
    }
}

bool CSectionTab::ValidateCell(int row, int field)
{
    if (IsFieldBlank(field))
    {
        // Only the name must be given on a new row.
        const bool holdsSection = row <= static_cast<int>(Model().m_vSections.size());
        if (field != FName && !holdsSection) return true;
        if (!IsPasting())
        {
            const int blank = BlankRule(field);
            if (blank == 0) return false;
            if (blank < 0) return true;
        }
    }
    return CheckField(row, field, true);
}

bool CSectionTab::ValidateRec(int row)
{
    for (int f = FName; f <= FEI; ++f)
        if (!CheckField(row, f, false)) return false;
    return true;
}

bool CSectionTab::CurveSlope(int n, double& ei) const
{
    const auto* curve = Vexal::Data::FindByNumber(Model().m_vMomentCurvature, n);
    if (!curve) return false;
    const auto& p = curve->m_vPoints;
    if (p.size() < 2) return false;
    const double dk = p[1].first - p[0].first;
    if (dk == 0.0) return false;
    const double slope = (p[1].second - p[0].second) / dk;
    if (!std::isfinite(slope)) return false;
    ei = slope;
    return true;
}

bool CSectionTab::SaveRec(int row)
{
    if (row < 1) return false;
    if (!Doc().ConfirmResultsInvalidation()) return false;
    std::vector<RuzPileSect>& list = List();
    RuzPileSect s = RecordOfRow(list, row);
    if (!IsFieldBlank(FName)) s.SetName(GetFieldText(FName));

    const bool wasExplicit = s.MemberType() == MemberExplicit;
    const int type = GetComboFieldValue(FType);
    const bool explicitRow = type == kTypeBlank ? wasExplicit : type == kTypeExplicit;
    if (explicitRow && !wasExplicit)
        s.SetMemberType(MemberExplicit);
    else if (!explicitRow && wasExplicit)
    {
        s.SetMemberType(MemberComposed);
        if (!RunWizard(s, s.Name())) s.SetMemberType(MemberExplicit);
    }
    else if (explicitRow)
    {
        double width = s.GetUserWidth();
        if (Read(FWidth, width)) s.SetWidth(width);
        int curve = CurveOf(s);
        if (!IsFieldBlank(FCurve)) curve = GetComboFieldValue(FCurve) - 1;
        if (curve < 0 || curve > static_cast<int>(Model().m_vMomentCurvature.size())) curve = 0;
        s.SetMomentCurvature(curve);
        double ei = s.GetUserEI();
        Read(FEI, ei);
        if (curve > 0 && !CurveSlope(curve, ei))
            Message("The moment-curvature curve \"" +
                        AtRow(Model().m_vMomentCurvature, curve).Name() +
                        "\" gives no slope at its first segment: the EI entered is kept.",
                    MessageButtons::Ok, MessageIcon::Warning);
        s.SetEI(ei);
    }

    Vexal::UndoableSetRow(Doc().m_undo, Key(), list, row, s);
    AfterStore();
    return true;
}

void CSectionTab::AfterStore()
{
    // Width and EI first: the views told next and the nodes made again read them.
    Model().UpdateWidthAndEI();
    Doc().UpdateAllViewsAndPanes(this, HintSections);
    if (!ByNode() && Model().m_vPileLevels.size() > 1) Doc().RegenerateNodes();
    Doc().SetModifiedFlag(true);
    Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::Sections));
}

bool CSectionTab::ValidateMove(int kind, int first, int last, int count)
{
    if (kind == MoveDelete)
    {
        // A section that the pile uses stays.
        auto uses = [&](const std::vector<RuzXebPile>& piles)
        {
            for (const RuzXebPile& p : piles)
                if (p.GetSection() >= first && p.GetSection() <= last) return p.GetSection();
            return 0;
        };
        int used = uses(Model().m_vNodes);
        if (!used && !ByNode()) used = uses(Model().m_vPileLevels);
        if (used)
        {
            Message("Section " + std::to_string(used) +
                        " is used by the pile and cannot be deleted: give its levels or nodes "
                        "another section first.",
                    MessageButtons::Ok, MessageIcon::Warning);
            return false;
        }
    }
    return ModelTable::ValidateMove(kind, first, last, count);
}

void CSectionTab::RenumberPiles(int first, int delta)
{
    auto renumber = [&](std::vector<RuzXebPile>& piles, std::uint32_t key)
    {
        for (size_t i = 0; i < piles.size(); ++i)
        {
            if (piles[i].GetSection() < first) continue;
            RuzXebPile p = piles[i];
            p.SetSection(std::max(1, p.GetSection() + delta));
            Vexal::UndoableSetRow(Doc().m_undo, key, piles, static_cast<int>(i) + 1, p);
        }
    };
    renumber(Model().m_vNodes, UndoKeyNodes);
    renumber(Model().m_vPileLevels, UndoKeyPileLevels);
}

bool CSectionTab::MoveRecs(int kind, int first, int last, int count)
{
    if (kind == MoveMove) return false;
    std::vector<RuzPileSect>& list = List();
    bool done = false;
    Doc().m_undo.LogBegin();
    if (kind == MoveDelete)
    {
        const int end = std::min(last, static_cast<int>(list.size()));
        done = Vexal::UndoableDeleteRows(Doc().m_undo, Key(), list, first, last);
        if (done) RenumberPiles(end + 1, -(end - first + 1));
    }
    else if (kind == MoveInsert)
    {
        const int at = std::min(first, static_cast<int>(list.size()) + 1);
        done = Vexal::UndoableInsertRows(Doc().m_undo, Key(), list, at, count);
        if (done) RenumberPiles(at, count);
    }
    Doc().m_undo.LogEnd();
    Notify(kind);
    return done;
}

void CSectionTab::Notify(int /*kind*/)
{
    Model().UpdateWidthAndEI();
    Doc().SetModifiedFlag(true);
    Doc().UpdateAllViewsAndPanes(this, HintSections);
    Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::Sections));
}

bool CSectionTab::RunWizard(RuzPileSect& section, const std::string& name)
{
    if (!m_pWizard) m_pWizard = MakeSectionWizard(Doc());
    if (!m_pWizard)
    {
        Message("The section wizard is not available here.", MessageButtons::Ok,
                MessageIcon::Information);
        return false;
    }
    return m_pWizard->Run(section, name);
}

void CSectionTab::WizardOnRow(int row)
{
    // A typed row is stored first, so that the wizard works on what the row shows.
    if (PendingRow() != 0 && StorePending() != StoreResult::Stored) return;
    std::vector<RuzPileSect>& list = List();
    const int count = static_cast<int>(list.size());
    if (row < 1 || row > count + 1) return;
    RuzPileSect s = RecordOfRow(list, row);
    if (row > count) s.SetName(SectionName(row));
    // The section keeps the name of its own row.
    if (!RunWizard(s, s.Name())) return;
    if (!Doc().ConfirmResultsInvalidation()) return;
    Vexal::UndoableSetRow(Doc().m_undo, Key(), list, row, s);
    AfterStore();
}

void CSectionTab::OnWizard(int row, int selectedRecords)
{
    if (selectedRecords > 1)
    {
        Message("The wizard does not operate on a block of records:\nonly on a single selected "
                "record or the current record.");
        return;
    }
    MenuCommand(CmdWizard, row);
}

bool CSectionTab::OnDoubleClick(int row, int)
{
    const auto& list = Model().m_vSections;
    const RuzPileSect* s = Vexal::Data::FindByNumber(list, row);
    if (!s || s->MemberType() == MemberExplicit) return false;
    WizardOnRow(row);
    return true;
}

void CSectionTab::AddMenuEntries(int, std::vector<MenuEntry>& entries)
{
    entries.push_back({CmdPopupWizard, "&Wizard", true});
}

void CSectionTab::OnMenuCommand(int id, int row)
{
    if (id == CmdWizard)
        WizardOnRow(row);
    else if (id == CmdPopupWizard)
    {
        if (row < 1 || row > static_cast<int>(Model().m_vSections.size()) + 1)
        {
            Message("To open the section wizard right click anywhere on the row that you wish to "
                    "edit.");
            return;
        }
        WizardOnRow(row);
    }
}

} // namespace Xeb::Tables

#include "views/input/tables/MomCurvTable.h"
#include "views/input/tables/TableFactory.h"

#include <algorithm>

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplMomCurv, CTableMomCurv);

using Vexal::Data::CRuzMomentCurvature;

void CTableMomCurv::DefineTable()
{
    Header(1, 3, 0, 0, "Ref.");
    Heading(FName, "Name", "");
    // Wide enough for the default names.
    AddStringField(20, StateEditable, 0);
    // The points' units in the order they are typed: (curvature, moment).
    const auto& u = Model().Units();
    Heading(FCurve, "Curve",
            "(" + u.Label(DIM_CURVATURE, false) + std::string(1, m_cListSeparator) + " " +
                u.Label(DIM_MOMENT, false) + ")");
    // Wide enough to show a few points of the curve.
    AddStringField(60, StateEditable, 0);
    SetUp("Moment Curvature", [this] { return static_cast<int>(List().size()); });
}

void CTableMomCurv::LoadRec(int row)
{
    const CRuzMomentCurvature& c = AtRow(List(), row);
    SetFieldText(FName, c.Name());
    SetFieldText(FCurve, FormatCurveText(c.m_vPoints, Model().Units(), DIM_CURVATURE, DIM_MOMENT,
                                         kDigits, m_cListSeparator));
}

std::string CTableMomCurv::CurveFormatMessage() const
{
    std::string text = "The curve must be a list of points (x;y) separated by blanks, for "
                       "example (0.001;100) (0.002;180).";
    std::replace(text.begin(), text.end(), ';', m_cListSeparator);
    return text;
}

bool CTableMomCurv::ValidateCell(int, int field)
{
    if (!IsPasting())
    {
        if (field == FName)
        {
            // A name is never refused: a blank one gets the next default name.
            if (IsFieldBlank(FName))
                SetFieldText(FName, "Moment Curvature " + std::to_string(List().size() + 1));
            return true;
        }
        if (field == FCurve)
        {
            const Vexal::Data::CUnit none;
            const auto points = ParseCurveText(GetFieldText(FCurve), none, 0, 0, m_cListSeparator);
            if (!points)
            {
                Message(CurveFormatMessage());
                return false;
            }
            SetFieldText(FCurve, FormatCurveText(*points, none, 0, 0, kDigits, m_cListSeparator));
        }
    }
    return BlankRule(field) != 0;
}

bool CTableMomCurv::ValidateRec(int)
{
    // A pasted curve is checked here: a malformed one is refused, the stored points stay.
    if (!IsFieldEdited(FCurve)) return true;
    if (ParseCurveText(GetFieldText(FCurve), Model().Units(), DIM_CURVATURE, DIM_MOMENT,
                       m_cListSeparator))
        return true;
    Message(CurveFormatMessage());
    return false;
}

void CTableMomCurv::WriteRecord(int row, CRuzMomentCurvature& c)
{
    Vexal::Data::CTableD table = c.GetTable();
    if (IsFieldEdited(FName)) table.SetName(GetFieldText(FName));
    if (IsFieldEdited(FCurve))
    {
        const auto points = ParseCurveText(GetFieldText(FCurve), Model().Units(), DIM_CURVATURE,
                                           DIM_MOMENT, m_cListSeparator);
        if (points)
        {
            table.m_vPoints.clear();
            for (const auto& [x, y] : *points)
                table.m_vPoints.emplace_back(x, y);
        }
    }
    // A new curve whose name was never typed gets the default name.
    if (table.Name().empty() && row > static_cast<int>(List().size()))
        table.SetName("Moment Curvature " + std::to_string(row));
    c.Assign(table);
}

bool CTableMomCurv::OnStartEditing(int row, int)
{
    if (row >= 1 && row <= RecordCount() && !Doc().ConfirmResultsInvalidation()) return false;
    return true;
}

bool CTableMomCurv::TabKey()
{
    return Doc().ConfirmResultsInvalidation();
}

bool CTableMomCurv::OnDoubleClick(int row, int field)
{
    if (row < 1 || field == 0) return false;
    RunCurveWizard(row);
    return true;
}

bool CTableMomCurv::CanRunWizard(int row) const
{
    return m_pDialogHost && row != 0 && row <= RecordCount() + 1;
}

void CTableMomCurv::AddMenuEntries(int row, std::vector<MenuEntry>& entries)
{
    entries.push_back({kWizardCommand, "Curve &Wizard...", CanRunWizard(row)});
}

void CTableMomCurv::OnMenuCommand(int id, int row)
{
    if (id == kWizardCommand && CanRunWizard(row)) RunCurveWizard(row);
}

void CTableMomCurv::RunCurveWizard(int row)
{
    if (!m_pDialogHost || row < 1) return;
    if (m_pDialogHost->SelectedRecordCount() >= 2)
    {
        Message("The wizard does not operate on a block of records:\nonly on a single selected "
                "record or the current record.");
        return;
    }
    auto& list = List();
    const int count = static_cast<int>(list.size());
    row = std::min(row, count + 1);
    // A row typed but not yet stored goes in first; a new row typed on the append row
    // goes into the dialog instead, so that Cancel stores nothing.
    const bool typedNew = row > count && PendingRow() == row;
    if (!typedNew && StorePending() == StoreResult::Refused) return;
    Vexal::Data::CTableD table = RecordOfRow(list, row).GetTable();
    if (typedNew)
    {
        if (const std::string name = TypedText(row, FName); !name.empty()) table.SetName(name);
        if (const auto points = ParseCurveText(TypedText(row, FCurve), Model().Units(),
                                               DIM_CURVATURE, DIM_MOMENT, m_cListSeparator))
        {
            table.m_vPoints.clear();
            for (const auto& [x, y] : *points)
                table.m_vPoints.emplace_back(x, y);
        }
    }
    CurveDefinitionModel model(table, Model().Units());
    model.m_sTitle = "Moment Curvature";
    model.m_sRecordText = "Moment Curvature";
    if (row > count && model.m_sName.empty())
        model.m_sName = "Moment Curvature " + std::to_string(count + 1);
    if (!m_pDialogHost->RunCurveDialog(model)) return;
    std::string error;
    const auto result = model.Result(error);
    if (!result)
    {
        Message(error);
        return;
    }
    if (!Doc().ConfirmResultsInvalidation()) return;
    // The dialog's curve replaces what was typed on the append row.
    if (typedNew) DropPending();
    // On the append row the dialog's curve is appended.
    Vexal::UndoableSetRow(Doc().m_undo, Key(), list, row, CRuzMomentCurvature(*result));
    Doc().SetModifiedFlag(true);
    Update(HintAll);
    m_pDialogHost->ShowRecord(row);
}

} // namespace Xeb::Tables

#pragma once
// The moment-curvature curves: one named curve per row, the whole curve typed as one
// line of text, "(curvature,moment) (curvature,moment) ...", in the user's units. The
// curve dialog edits one curve as a table of points.

#include "views/input/tables/CurveText.h"
#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

// What the table asks of its window: the selection, and the curve dialog.
class ICurveDialogHost
{
public:
    virtual ~ICurveDialogHost() = default;
    virtual int SelectedRecordCount() = 0;
    // Shows the dialog over the model; true when the user accepted it.
    virtual bool RunCurveDialog(CurveDefinitionModel& model) = 0;
    // Brings a record into view with the cursor on it (after the dialog stored it).
    virtual void ShowRecord(int /*row*/) {}
};

class CTableMomCurv : public RecordTable<Vexal::Data::CRuzMomentCurvature>
{
public:
    explicit CTableMomCurv(CXebDoc& doc)
        : RecordTable(doc, UndoKeyMomentCurvature), m_cListSeparator(ListSeparator())
    {
    }

    enum Column
    {
        FName = 1,
        FCurve,
    };
    // The command of the curve wizard (the table's popup menu).
    static constexpr int kWizardCommand = 32849;
    static constexpr int kDigits = 12;

    void SetDialogHost(ICurveDialogHost* host) { m_pDialogHost = host; }
    void SetListSeparator(char sep) { m_cListSeparator = sep; }
    // Tab in the grid: asks the results question first; false swallows the key.
    bool TabKey();
    // Whether the wizard command is open on a row (the current record).
    bool CanRunWizard(int row) const;
    // The curve dialog over a row (the append row makes a new curve).
    void RunCurveWizard(int row);

protected:
    void DefineTable() override;
    bool IsRedefineHint(long hint) const override { return hint == HintUnits; }
    void LoadRec(int row) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;
    bool OnStartEditing(int row, int field) override;
    bool OnDoubleClick(int row, int field) override;
    void AddMenuEntries(int row, std::vector<MenuEntry>& entries) override;
    void OnMenuCommand(int id, int row) override;
    std::vector<Vexal::Data::CRuzMomentCurvature>& List() override
    {
        return Model().m_vMomentCurvature;
    }
    void WriteRecord(int row, Vexal::Data::CRuzMomentCurvature& curve) override;
    void Notify(int) override {}

private:
    std::string CurveFormatMessage() const;
    ICurveDialogHost* m_pDialogHost = nullptr;
    char m_cListSeparator;
};

} // namespace Xeb::Tables

#pragma once
// The pile sections: one row per section of the model. A section is explicit (width and
// EI typed, or EI from the first segment of a moment-curvature curve) or generated (its
// outline, materials and bars composed in the section wizard, width and EI derived by
// the model and shown read-only). The wizard opens from the toolbar command, the
// table's popup menu and a double click on a generated row.
//
// Every change the wizard makes to a section goes the way of a stored row: the results
// question, one undo step, the modified flag and the follow-up of a store. Sections that
// nodes or pile levels use cannot be deleted, and inserting or deleting rows renumbers
// the section numbers of the nodes and levels in the same undo step.

#include "views/input/tables/RecordTable.h"

#include <functional>
#include <memory>
#include <string>

namespace Xeb::Tables
{

// The section wizard as the table sees it.
class ISectionWizard
{
public:
    virtual ~ISectionWizard() = default;
    // Composes section, named name. True when the user accepted: section holds the
    // result. False when cancelled or failed: section is as it was.
    virtual bool Run(Vexal::Data::RuzPileSect& section, const std::string& name) = 0;
};

// Where the section tables of the program get their wizard (the desktop installs the one
// with its dialogs); without one the wizard entries say that there is none.
using SectionWizardFactory = std::function<std::unique_ptr<ISectionWizard>(CXebDoc&)>;
void SetSectionWizardFactory(SectionWizardFactory factory);
std::unique_ptr<ISectionWizard> MakeSectionWizard(CXebDoc& doc);

class CSectionTab : public RecordTable<Vexal::Data::RuzPileSect>
{
public:
    explicit CSectionTab(CXebDoc& doc, std::unique_ptr<ISectionWizard> wizard = nullptr);

    enum Column
    {
        FName = 1,
        FType,
        FWidth,
        FCurve,
        FEI,
    };
    // Command numbers: the toolbar button and the popup menu's "&Wizard".
    static constexpr int CmdWizard = 32849;
    static constexpr int CmdPopupWizard = 49031;

    // The toolbar command on the current row, with the number of selected records.
    void OnWizard(int row, int selectedRecords);

    void SetWizard(std::unique_ptr<ISectionWizard> wizard) { m_pWizard = std::move(wizard); }

protected:
    void DefineTable() override;
    bool IsRedefineHint(long hint) const override
    {
        return hint == HintUnits || hint == HintGeneral;
    }
    void LoadRec(int row) override;
    bool SaveRec(int row) override;
    bool MoveRecs(int kind, int first, int last, int count) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;
    bool ValidateMove(int kind, int first, int last, int count) override;
    bool OnDoubleClick(int row, int field) override;
    void AddMenuEntries(int row, std::vector<MenuEntry>& entries) override;
    void OnMenuCommand(int id, int row) override;
    std::vector<Vexal::Data::RuzPileSect>& List() override { return Model().m_vSections; }
    void WriteRecord(int, Vexal::Data::RuzPileSect&) override {}
    void Notify(int kind) override;

private:
    bool CheckField(int row, int field, bool show);
    void SetValueStates(int row, bool explicitRow, int curve);
    // The number of the curve a section names, 0 when none or when it names no curve.
    int CurveOf(const Vexal::Data::RuzPileSect& s) const;
    // EI from the first segment of curve number n; false when the curve gives no slope.
    bool CurveSlope(int n, double& ei) const;
    // Runs the wizard on row (count + 1 makes a new section named "Section %d") and
    // stores an accepted result as a stored row would be.
    void WizardOnRow(int row);
    bool RunWizard(Vexal::Data::RuzPileSect& section, const std::string& name);
    // The follow-up of a store.
    void AfterStore();
    // Section numbers of the nodes and pile levels from first on move by delta; logged.
    void RenumberPiles(int first, int delta);

    std::unique_ptr<ISectionWizard> m_pWizard;
    std::vector<std::string> m_typeEntries;
    std::vector<std::string> m_curveEntries;
};

} // namespace Xeb::Tables

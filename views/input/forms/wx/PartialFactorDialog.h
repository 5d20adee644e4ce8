#pragma once
// The "Partial factors" dialog: a list of the sets with an edit field for a name, the
// four load factors and the four soil factors, and Modify, Add and Apply. Apply ends it
// with OK; Escape or the close box cancel it. Sets added or modified stay in the
// program's library either way.

#include "views/input/forms/PartialFactorSets.h"

#include <wx/dialog.h>

#include <array>
#include <string>

class wxComboBox;
class wxTextCtrl;

namespace Xeb::Forms
{

class CPartialFactorDialog : public wxDialog
{
public:
    // Control ids.
    enum : int
    {
        IdApply = 1211,
        IdSetList = 1213,
        IdAdd = 1229,
        IdModify = 1230,
    };
    // The edit ids of the eight factors, in the order of PartialFactorSets::Field.
    static constexpr std::array<int, PartialFactorSets::FieldCount> kEditIds = {
        1219, 1221, 1220, 1226, 1214, 1215, 1216, 1217};

    // library: the program's sets, which Add and Modify change. selected: the model's set.
    CPartialFactorDialog(wxWindow* parent, const std::string& documentTitle,
                         std::vector<Vexal::Data::RuzXebPartialFactor>& library, int selected);

    PartialFactorSets& Sets() { return m_sets; }
    wxComboBox* SetList() const { return m_pList; }
    wxTextCtrl* Edit(int field) const { return m_edits[static_cast<size_t>(field)]; }

    // The buttons' actions (also for tests). Each reads the edits first; a text that is
    // no number stops it with a message.
    void DoAdd();
    void DoModify();
    void DoApply();
    void DoSelect(int index);

private:
    void ShowFields();
    bool ReadFields();

    PartialFactorSets m_sets;
    wxComboBox* m_pList = nullptr;
    std::array<wxTextCtrl*, PartialFactorSets::FieldCount> m_edits{};
};

} // namespace Xeb::Forms

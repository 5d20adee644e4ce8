#include "views/input/forms/wx/WxPropGrid.h"

#include "views/common/Refusal.h"
#include "views/input/forms/FormText.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

#include <cfloat>

namespace Xeb::Forms
{

namespace
{
wxString Name(PropId id)
{
    return wxString::Format("p%llu", static_cast<unsigned long long>(id));
}

// Keys that cannot be part of a number are filtered as they are typed; text that is no
// number all the same (pasted, or "1e") is left to the grid's refusal, never refused here
// in the toolkit's words.
class CNumberKeys : public wxNumericPropertyValidator
{
public:
    using wxNumericPropertyValidator::wxNumericPropertyValidator;
    wxObject* Clone() const override { return new CNumberKeys(*this); }
    bool Validate(wxWindow*) override { return true; }
};

// A number item whose text that is no number goes on to validation, and so to the grid's
// refusal, where the toolkit would drop it silently and keep the old value. The text
// travels as a string value, which validation refuses.
template <class Base, wxNumericPropertyValidator::NumericType Keys> class CNumberItem : public Base
{
public:
    using Base::Base;
    bool StringToValue(wxVariant& variant, const wxString& text, int flags) const override
    {
        // The text the item showed, left as it was, changes nothing: the value keeps the
        // digits its text does not show.
        if (!variant.IsNull() && text.Strip(wxString::both) == ValueToString(variant, 0))
            return false;
        if (Base::StringToValue(variant, text, flags)) return true;
        // False also when the number is the value the item has: tell the two apart.
        wxVariant probe;
        if (Base::StringToValue(probe, text, flags)) return false;
        variant = text;
        return true;
    }
    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override
    {
        if (value.GetType() == wxPG_VARIANT_TYPE_STRING)
        {
            info.SetFailureMessage(wxString());
            return false;
        }
        return Base::ValidateValue(value, info);
    }
    // A real number is shown to its significant figures, never in the exponent form
    // ("0.0000393701", not "3.93701e-05"); a whole number as the toolkit writes it.
    wxString ValueToString(wxVariant& value, int flags) const override
    {
        if (value.GetType() == wxPG_VARIANT_TYPE_DOUBLE)
            return wxString::FromUTF8(FormatShown(value.GetDouble()));
        return Base::ValueToString(value, flags);
    }
    wxValidator* DoGetValidator() const override
    {
        // Made once for the program's life, as the toolkit keeps its own.
        static auto* const keys = new CNumberKeys(Keys);
        return keys;
    }
};
using CDoubleItem = CNumberItem<wxFloatProperty, wxNumericPropertyValidator::Float>;
using CIntItem = CNumberItem<wxIntProperty, wxNumericPropertyValidator::Signed>;
} // namespace

PropId CWxPropGrid::IdOf(wxPGProperty* p) const
{
    for (const auto& [id, prop] : m_props)
        if (prop == p) return id;
    return 0;
}

wxPGProperty* CWxPropGrid::Property(PropId id) const
{
    auto it = m_props.find(id);
    return it == m_props.end() ? nullptr : it->second;
}

void CWxPropGrid::Clear()
{
    m_pManager->GetGrid()->Clear();
    m_props.clear();
}

void CWxPropGrid::Append(PropId id, PropId group, wxPGProperty* p, bool editable)
{
    wxPropertyGrid* g = Grid();
    if (wxPGProperty* parent = Property(group))
        g->AppendIn(parent, p);
    else
        g->Append(p);
    m_props[id] = p;
    if (!editable) g->EnableProperty(p, false);
}

void CWxPropGrid::AddGroup(PropId id, const std::string& label, PropId parent)
{
    Append(id, parent, new wxPropertyCategory(wxString::FromUTF8(label), Name(id)), true);
}

void CWxPropGrid::AddChoiceItem(PropId id, PropId group, const std::string& label,
                                const std::vector<PropChoice>& choices, int value, bool editable)
{
    wxPGChoices c;
    for (const auto& choice : choices)
        c.Add(wxString::FromUTF8(choice.label), choice.value);
    auto* p = new wxEnumProperty(wxString::FromUTF8(label), Name(id), c);
    Append(id, group, p, editable);
    SetChoice(id, value);
}

std::string CRefusingPropGrid::RefusalOf(wxPGProperty* p, const wxString& failure)
{
    std::string what;
    if (failure.empty())
        what = std::string(dynamic_cast<wxIntProperty*>(p) ? kEnterAWholeNumber : kEnterANumber);
    else
    {
        what = failure.utf8_string();
        if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z') what[0] = char(what[0] - 'A' + 'a');
    }
    return RefusalText(p ? p->GetLabel().utf8_string() : std::string(), "", what);
}

void CRefusingPropGridManager::OnFirstSize(wxSizeEvent& e)
{
    e.Skip();
    Unbind(wxEVT_SIZE, &CRefusingPropGridManager::OnFirstSize, this);
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    m_width = width;
    m_height = height;
    RecreateControls();
}

bool CRefusingPropGrid::DoOnValidationFailure(wxPGProperty* property, wxVariant& invalidValue)
{
    wxPGValidationInfo& info = m_validationInfo;
    const std::string text = RefusalOf(property, info.GetFailureMessage());
    // The toolkit keeps the cell marked and the editor open, but shows no text of its own.
    info.SetFailureBehavior(
        info.GetFailureBehavior() &
        ~(wxPG_VFB_SHOW_MESSAGE | wxPG_VFB_SHOW_MESSAGEBOX | wxPG_VFB_SHOW_MESSAGE_ON_STATUSBAR));
    info.SetFailureMessage(wxString::FromUTF8(text));
    const bool leave = wxPropertyGrid::DoOnValidationFailure(property, invalidValue);
    // Shown once the grid has finished with the refused value.
    if (m_show)
        CallAfter([this, text] { m_show(text); });
    else
        DoShowPropertyError(property, wxString::FromUTF8(text));
    return leave;
}

void CWxPropGrid::AddDoubleItem(PropId id, PropId group, const std::string& label, double value,
                                double lower, double upper, bool editable)
{
    auto* p = new CDoubleItem(wxString::FromUTF8(label), Name(id), value);
    Append(id, group, p, editable);
    p->SetAttribute(wxPG_ATTR_MIN, lower);
    p->SetAttribute(wxPG_ATTR_MAX, upper);
}

void CWxPropGrid::AddIntItem(PropId id, PropId group, const std::string& label, int value,
                             bool editable)
{
    Append(id, group, new CIntItem(wxString::FromUTF8(label), Name(id), static_cast<long>(value)),
           editable);
}

void CWxPropGrid::AddBoolItem(PropId id, PropId group, const std::string& label, bool value,
                              bool editable)
{
    auto* p = new wxBoolProperty(wxString::FromUTF8(label), Name(id), value);
    Append(id, group, p, editable);
    p->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
}

void CWxPropGrid::AddStringItem(PropId id, PropId group, const std::string& label,
                                const std::string& value, bool editable)
{
    Append(id, group,
           new wxStringProperty(wxString::FromUTF8(label), Name(id), wxString::FromUTF8(value)),
           editable);
}

int CWxPropGrid::GetChoice(PropId id) const
{
    wxPGProperty* p = Property(id);
    if (!p) return -1;
    const int index = p->GetChoiceSelection();
    if (index < 0 || index >= static_cast<int>(p->GetChoices().GetCount())) return -1;
    return p->GetChoices().GetValue(static_cast<unsigned>(index));
}

void CWxPropGrid::SetChoice(PropId id, int value)
{
    wxPGProperty* p = Property(id);
    if (!p) return;
    const wxPGChoices& c = p->GetChoices();
    for (unsigned i = 0; i < c.GetCount(); ++i)
        if (c.GetValue(i) == value)
        {
            Grid()->SetPropertyValue(p, static_cast<long>(value));
            return;
        }
    Grid()->SetPropertyValueUnspecified(p);
}

double CWxPropGrid::GetDouble(PropId id) const
{
    wxPGProperty* p = Property(id);
    return p ? p->GetValue().GetDouble() : 0.0;
}

void CWxPropGrid::SetDouble(PropId id, double value)
{
    if (wxPGProperty* p = Property(id)) Grid()->SetPropertyValue(p, value);
}

int CWxPropGrid::GetInt(PropId id) const
{
    wxPGProperty* p = Property(id);
    return p ? static_cast<int>(p->GetValue().GetLong()) : 0;
}

void CWxPropGrid::SetInt(PropId id, int value)
{
    if (wxPGProperty* p = Property(id)) Grid()->SetPropertyValue(p, static_cast<long>(value));
}

bool CWxPropGrid::GetBool(PropId id) const
{
    wxPGProperty* p = Property(id);
    return p && p->GetValue().GetBool();
}

void CWxPropGrid::SetBool(PropId id, bool value)
{
    if (wxPGProperty* p = Property(id)) Grid()->SetPropertyValue(p, value);
}

std::string CWxPropGrid::GetString(PropId id) const
{
    wxPGProperty* p = Property(id);
    return p ? p->GetValueAsString().utf8_string() : std::string();
}

void CWxPropGrid::SetString(PropId id, const std::string& value)
{
    if (wxPGProperty* p = Property(id)) Grid()->SetPropertyValue(p, wxString::FromUTF8(value));
}

void CWxPropGrid::ShowProperty(PropId id, bool shown)
{
    if (wxPGProperty* p = Property(id)) Grid()->HideProperty(p, !shown);
}

void CWxPropGrid::SetEditable(PropId id, bool editable)
{
    if (wxPGProperty* p = Property(id)) Grid()->EnableProperty(p, editable);
}

void CWxPropGrid::SetDescription(PropId id, const std::string& text)
{
    if (wxPGProperty* p = Property(id)) p->SetHelpString(wxString::FromUTF8(text));
}

} // namespace Xeb::Forms

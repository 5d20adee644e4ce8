#include "app/gui/AboutDialog.h"

#include "app/core/ModuleVersions.h"
#include "support/VersionBlock.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace Xeb
{

CAboutDialog::CAboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Xeb", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    SetName("AboutDialog");
    std::string version =
        Zarn::CVersionBlock::isInitialised() ? Zarn::CVersionBlock::GetValue("ProductVersion") : "";
    if (version.empty()) version = "20.0";
    auto* s = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Xeb " + version));
    title->SetFont(title->GetFont().Bold().Scaled(1.4f));
    s->Add(title, 0, wxALL, 12);
    s->Add(new wxStaticText(this, wxID_ANY, "Lateral analysis of single piles."), 0,
           wxLEFT | wxRIGHT, 12);
    s->Add(new wxStaticText(this, wxID_ANY, "Components:"), 0, wxLEFT | wxRIGHT | wxTOP, 12);

    const std::string folder =
        std::filesystem::path(wxStandardPaths::Get().GetExecutablePath().utf8_string())
            .parent_path()
            .string();
    wxString text;
    for (const auto& line : ModuleVersionLines(folder))
        text += wxString::FromUTF8(line) + "\n";
    for (const auto& line : LibraryVersionLines())
        text += wxString::FromUTF8(line) + "\n";
    text += wxString::Format("wxWidgets %d.%d.%d\n", wxMAJOR_VERSION, wxMINOR_VERSION,
                             wxRELEASE_NUMBER);
    m_pComponents = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxSize(360, 150),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    s->Add(m_pComponents, 1, wxALL | wxEXPAND, 12);
    s->Add(CreateButtonSizer(wxOK), 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(s);
    CentreOnParent();
}

wxString CAboutDialog::Components() const
{
    return m_pComponents->GetValue();
}

} // namespace Xeb

/*
 * Turns named SVG icons from IconSvg into square bitmaps of a requested size. Command ids and
 * ribbon group titles are mapped to icon names. An unknown command gives an invalid bitmap, so the
 * ribbon falls back to a stock picture. An unknown group title gives the program icon. The window
 * icon is one bundle of the program icon at 16, 32, 48 and 128 pixels.
 */
#include "app/gui/OwnIcons.h"

#include "app/core/Icons.h"
#include "app/gui/Commands.h"

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/toplevel.h>

#include <string>

namespace Xeb
{

wxBitmap OwnBitmap(const char* name, int size)
{
    const char* svg = IconSvg(name);
    // An unknown name, or SVG the bundle cannot parse, gives an invalid bitmap that callers test
    // with IsOk.
    if (!svg) return wxBitmap();
    wxBitmapBundle bundle = wxBitmapBundle::FromSVG(svg, wxSize(size, size));
    // The bitmap is rendered at exactly the size asked for, e.g. 32 gives 32x32.
    return bundle.IsOk() ? bundle.GetBitmap(wxSize(size, size)) : wxBitmap();
}

wxBitmap OwnCommandBitmap(int commandId, int size)
{
    switch (commandId)
    {
    case Cmd::DataTitles:
        return OwnBitmap("titles", size);
    case Cmd::DataGeneral:
        return OwnBitmap("general-data", size);
    case Cmd::DataConvergence:
        return OwnBitmap("convergence", size);
    case Cmd::DataPartialFactors:
        return OwnBitmap("partial-factors", size);
    case Cmd::Analyse:
        return OwnBitmap("group-analyse", size);
    default:
        return wxBitmap();
    }
}

wxBitmap RibbonGroupBitmap(const wxString& groupTitle, int size)
{
    static const std::pair<const char*, const char*> groups[] = {
        {"File", "group-file"},
        {"Output", "group-output"},
        {"Close", "group-close"},
        {"Edit", "group-edit"},
        {"Layout", "group-layout"},
        {"Global Data", "group-data"},
        {"Analyse/Report", "group-analyse"},
        {"View", "group-view"},
        {"Show", "group-show"},
        {"Report Font", "group-font"},
    };
    // Titles match exactly and case-sensitively, e.g. "Global Data" gives group-data but "global
    // data" falls to the program icon.
    for (const auto& [title, icon] : groups)
        if (groupTitle == title) return OwnBitmap(icon, size);
    return OwnBitmap("xeb", size);
}

void ApplyProgramIcon(wxTopLevelWindow& window)
{
    wxIconBundle icons;
    for (int size : {16, 32, 48, 128})
    {
        wxBitmap bmp = OwnBitmap("xeb", size);
        // A size that cannot be drawn is left out; if none can, the window's icons stay as they
        // were.
        if (!bmp.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(bmp);
        icons.AddIcon(icon);
    }
    if (!icons.IsEmpty()) window.SetIcons(icons);
}

} // namespace Xeb

#pragma once
// Example models in the GUI tests: a copy of a bundled example opened for one test (never
// the document the other tests use), and the pixels of a colour in a view's drawing.

#include "GuiTestSupport.h"
#include "app/core/AppSettings.h"
#include "app/gui/DocView.h"
#include "app/gui/XebApp.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace GuiTest
{

namespace fs = std::filesystem;
using namespace Xeb;

inline std::string ExamplePath(const std::string& name)
{
    const char* src = std::getenv("XEB_SOURCE_DIR");
    return (std::filesystem::path(src ? src : XEB_SOURCE_DIR) / "examples" / name).string();
}

// Opens a copy of an example (never the document the other tests use) for one test;
// closed without saving.
class ExampleDoc
{
public:
    explicit ExampleDoc(const std::string& name)
    {
        m_savedRecent = Settings::LoadRecentFiles();
        // A folder of its own: two copies open at once never remove each other's file (the
        // file of an open model gone, its inode may come back as another test's file, which
        // then reads as that model's).
        static int made = 0;
        m_dir = fs::temp_directory_path() /
                ("xeb-plot-ex-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::create_directories(m_dir);
        fs::copy_file(ExamplePath(name), m_dir / name, fs::copy_options::overwrite_existing);
        doc = dynamic_cast<CXebWxDoc*>(wxGetApp().OpenDocumentFile((m_dir / name).string()));
        // A second view keeps the document open while a test closes its plot.
        if (doc) ViewHost().OpenView(doc, TplNodeLevels);
        GuiTest::Pump(200);
    }
    ~ExampleDoc()
    {
        if (!doc) return;
        doc->Modify(false);
        doc->DeleteAllViews();
        GuiTest::Pump(200);
        // The recent files as they were before the copy was opened.
        if (wxFileHistory* h = wxGetApp().DocManager()->GetFileHistory())
            for (size_t i = h->GetCount(); i-- > 0;)
                if (h->GetHistoryFile(i).utf8_string().rfind(m_dir.string(), 0) == 0)
                    h->RemoveFileFromHistory(i);
        Settings::SaveRecentFiles(m_savedRecent);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Analyses it as the Analyse command's run does; true when results were stored.
    bool Analyse()
    {
        const bool ok = doc->Doc().RunAnalysis();
        doc->UpdateAllViewsHint(nullptr, 0);
        GuiTest::Pump(200);
        return ok && !doc->Model().m_vResults.empty();
    }
    CXebWxDoc* doc = nullptr;

    // The folder of the copy.
    const fs::path& Folder() const { return m_dir; }

private:
    fs::path m_dir;
    std::vector<std::string> m_savedRecent;
};

// Pixels of a colour (0xRRGGBB) in a drawing made on a white bitmap of the given size,
// at a third of a device pixel per logical unit.
inline int PixelsOf(const std::function<void(wxDC&, wxSize, double)>& draw, wxSize size,
                    unsigned rgb)
{
    wxBitmap bmp(size, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc, size, 1.0 / 3.0);
    }
    const wxImage img = bmp.ConvertToImage();
    const unsigned char r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) == r && img.GetGreen(x, y) == g && img.GetBlue(x, y) == b) ++n;
    return n;
}

} // namespace GuiTest

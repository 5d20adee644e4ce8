// The "Graphical Output" view in the running program: each bundled example analysed and
// plotted, the plot commands through the main window, a pending export that must not
// overwrite a text file, picture files and the print preview.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "views/output/graphics/wx/GraphicsView.h"
#include "ExampleDoc.h"
#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/core/AppSettings.h"
#include "app/gui/Commands.h"
#include "app/gui/DocView.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ProgressView.h"
#include "app/gui/XebApp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace Xeb;

namespace
{

using GuiTest::Command;
using GuiTest::Enabled;
using GuiTest::ExampleDoc;
using GuiTest::MainFrame;
using GuiTest::Screenshot;
void Settle(int ms = 200)
{
    GuiTest::Pump(ms);
}

CGraphicsView* PlotOf(wxDocument* doc)
{
    for (wxView* v : doc->GetViewsVector())
        if (auto* g = dynamic_cast<CGraphicsView*>(v)) return g;
    return nullptr;
}

// Pixels of a colour in the plot drawn on a bitmap the size of the canvas.
int PixelsOf(CGraphicsView& view, unsigned rgb)
{
    return GuiTest::PixelsOf([&view](wxDC& dc, wxSize size, double k) { view.DrawOn(dc, size, k); },
                             view.Canvas()->GetClientSize(), rgb);
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(GraphicsView, EachExampleAnalysedShowsItsResultCurves)
{
    const GuiTest::ScopedLargeMainFrame large; // for the views and their screenshots

    for (const char* name :
         {"steel-pipe-soft-clay.xbw", "bored-concrete-sand.xbw", "rock-socket.xbw"})
    {
        // Each model's first plot starts as a new user's does.
        Settings::SaveViewChoices("Graphical Output", "");
        ExampleDoc ex(name);
        ASSERT_NE(ex.doc, nullptr) << name;
        ASSERT_TRUE(ex.Analyse()) << name;
        auto* view = dynamic_cast<CGraphicsView*>(ViewHost().OpenView(ex.doc, TplGraphics));
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view, PlotOf(ex.doc)); // the plot opened with the file, brought forward
        Settle();
        // Pressure is on in a new view; displacements, bending and shear from the menu.
        for (int id : {Cmd::PlotDeflection, Cmd::PlotBending, Cmd::PlotShear})
            Command(id);
        Settle();
        EXPECT_TRUE(view->Plot().showDisplacements && view->Plot().showBending &&
                    view->Plot().showShear && view->Plot().showPressure)
            << name;
        EXPECT_EQ(view->GetFrame()->GetLabel(), fs::path(name).string() + " : Graphical Output");
        const wxSize canvas = view->Canvas()->GetClientSize();
        EXPECT_GT(canvas.x, 200) << name;
        EXPECT_GT(canvas.y, 200) << name;
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_TRUE(view->Frame().slots[static_cast<size_t>(slot)].inUse) << name;
        // The curves are there in their colours: displacement, bending, shear, pressure.
        for (int colour : {1, 3, 5, 4})
            EXPECT_GT(PixelsOf(*view, Plot::LineColour(colour)), 20) << name << " " << colour;
        Screenshot(&MainFrame(), std::string("plot-") + fs::path(name).stem().string());

        // Next increment, then the envelope.
        if (view->Plot().CanNext(ex.doc->Model()))
        {
            EXPECT_TRUE(Enabled(Cmd::PlotNext));
            Command(Cmd::PlotNext);
            EXPECT_EQ(view->Plot().currentIncrement, 1);
            EXPECT_TRUE(Enabled(Cmd::PlotPrevious));
        }
        Command(Cmd::PlotEnvelope);
        Settle();
        bool checked = false;
        EXPECT_TRUE(Enabled(Cmd::PlotEnvelope, &checked));
        EXPECT_TRUE(checked);
        EXPECT_FALSE(Enabled(Cmd::PlotPrevious));
        EXPECT_FALSE(Enabled(Cmd::PlotNext));
        EXPECT_EQ(view->Plot().PlotTitle(), "Results envelope");
        Screenshot(&MainFrame(), std::string("plot-envelope-") + fs::path(name).stem().string());
    }
    // The next plots of the other tests start as a new user's would.
    Settings::SaveViewChoices("Graphical Output", "");
}

TEST(GraphicsView, APendingExportWritesPicturesOnlyAndNeverOverATextFile)
{
    ExampleDoc ex("bored-concrete-sand.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    const fs::path dir = fs::temp_directory_path() / ("xeb-plot-gui-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    CXebDoc& d = ex.doc->Doc();
    struct Case
    {
        const char* file;
        bool picture;
    };
    for (const Case c : {Case{"report.txt", false}, Case{"plot.wmf", true}})
    {
        const fs::path path = dir / c.file;
        std::ofstream(path) << "earlier export";
        if (CGraphicsView* old = PlotOf(ex.doc)) old->GetFrame()->Close(true);
        Settle();
        d.m_bExportOnShow = true;
        d.m_sExportPath = path.string();
        ASSERT_NE(ViewHost().OpenView(ex.doc, TplGraphics), nullptr);
        Settle();
        EXPECT_FALSE(d.m_bExportOnShow) << c.file;
        const std::string bytes = ReadAll(path);
        if (c.picture)
            EXPECT_EQ(bytes.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
        else
            EXPECT_EQ(bytes, "earlier export");
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(GraphicsView, PicturesOpenAndTheCommandsAreOffWithoutAPlot)
{
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    auto* view = dynamic_cast<CGraphicsView*>(ViewHost().OpenView(ex.doc, TplGraphics));
    ASSERT_NE(view, nullptr);
    const fs::path dir = fs::temp_directory_path() / ("xeb-plot-pic-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // With another document in front, the plot still draws its own model.
    {
        ExampleDoc other("rock-socket.xbw");
        ASSERT_NE(other.doc, nullptr);
        ASSERT_NE(MainFrame().GetActiveDoc(), ex.doc);
        PixelsOf(*view, 0);
        const auto& nodes = ex.doc->Model().m_vNodes;
        ASSERT_FALSE(nodes.empty());
        EXPECT_NEAR(view->LastDrawnFrame().ymin,
                    nodes.back().GetLevel() * ex.doc->Model().Units().Conversion(Vexal::DIM_LENGTH),
                    1e-6);
    }
    ASSERT_EQ(ViewHost().OpenView(ex.doc, TplGraphics), view);
    Settle();
    std::string error;
    ASSERT_TRUE(view->SavePicture((dir / "p.png").string(), error)) << error;
    wxImage png;
    ASSERT_TRUE(png.LoadFile((dir / "p.png").string(), wxBITMAP_TYPE_PNG));
    EXPECT_GT(png.GetWidth(), 1000);
    ASSERT_TRUE(view->SavePicture((dir / "p.svg").string(), error)) << error;
    const std::string svg = ReadAll(dir / "p.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("Output for load increment 1"), std::string::npos);
    EXPECT_FALSE(view->SavePicture((dir / "missing" / "p.png").string(), error));
    // As a model's save: a FIFO at the target is refused with the reason, and a link
    // planted at the name a picture save once wrote first is not written through.
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep";
    for (const std::string ext : {".png", ".svg"})
    {
        const fs::path fifo = dir / ("fifo" + ext);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        EXPECT_FALSE(view->SavePicture(fifo.string(), error)) << ext;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_fifo(fifo));
        const fs::path target = dir / ("planted" + ext);
        fs::create_symlink(victim, target.string() + ".tmp-picture");
        ASSERT_TRUE(view->SavePicture(target.string(), error)) << error;
        EXPECT_EQ(ReadAll(victim), "keep") << ext;
        EXPECT_FALSE(fs::is_symlink(target));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);

    // The print preview shows the plot on a page.
    Command(Cmd::PrintPreview);
    Settle(600);
    wxWindow* preview = wxWindow::FindWindowByName("GraphicalOutputPreview");
    ASSERT_NE(preview, nullptr);
    Screenshot(preview, "plot-print-preview");
    preview->Close(true);
    Settle();

    // With the plot closed the plot commands are disabled.
    view->GetFrame()->Close(true);
    Settle();
    ASSERT_EQ(PlotOf(ex.doc), nullptr);
    EXPECT_FALSE(Enabled(Cmd::PlotEnvelope));
    EXPECT_FALSE(Enabled(Cmd::PlotNext));
}

TEST(GraphicsView, MaximumPlotValuesShowsTheHeldMaximaInTheUsersUnitsAndTakesOnlyNumbers)
{
    // Held maxima in stored units (Pa, m, N.m, N, rad), shown in psf, in, kip-ft, kip, mrad.
    Vexal::Data::CUnit units;
    for (auto [dim, unit] : {std::pair{Vexal::DIM_PRESSURE, "psf"},
                             {Vexal::DIM_DISPLACEMENT, "in"},
                             {Vexal::DIM_MOMENT, "kip.ft"},
                             {Vexal::DIM_FORCE, "kip"},
                             {Vexal::DIM_ROTATION, "mrad"}})
        ASSERT_TRUE(units.SetUnitString(dim, unit));
    Plot::ResultsPlot plot;
    plot.maxima = {47.880258f, 0.0254f, 1355.8179f, 4448.2216f, 0.25f};
    std::array<std::string, Plot::QCount> labels;
    for (int q = 0; q < Plot::QCount; ++q)
        labels[static_cast<size_t>(q)] =
            Plot::ResultsPlot::ScaleFieldLabel(static_cast<Plot::Quantity>(q), units);
    CPlotMaximaDialog dlg(&MainFrame(), plot.ShownMaxima(units), labels);
    dlg.Show();
    Settle();
    Screenshot(&dlg, "plot-maximum-values");
    EXPECT_EQ(dlg.GetTitle(), "Maximum plot values");
    auto shown = [&](Plot::Quantity q) { return std::stod(dlg.Edit(q)->GetValue().utf8_string()); };
    EXPECT_NEAR(shown(Plot::QPressure), 1.0, 1e-5);
    EXPECT_NEAR(shown(Plot::QDisplacement), 1.0, 1e-5);
    EXPECT_NEAR(shown(Plot::QBending), 1.0, 1e-5);
    EXPECT_NEAR(shown(Plot::QShear), 1.0, 1e-5);
    EXPECT_NEAR(shown(Plot::QRotation), 250.0, 1e-3);
    // 1 psf held in single precision reads "1", not 0.99999994.
    EXPECT_EQ(dlg.Edit(Plot::QPressure)->GetValue(), "1");
    std::vector<std::string> texts;
    for (wxWindow* child : dlg.GetChildren())
        for (wxWindow* w : child->GetChildren())
            if (auto* t = dynamic_cast<wxStaticText*>(w))
                texts.push_back(t->GetLabel().utf8_string());
    EXPECT_EQ(texts, (std::vector<std::string>{"Pressure [psf]", "Displacement [in]",
                                               "Bending Moment [kip ft]", "Shear force [kip]",
                                               "Rotation [mrad]"}));
    const auto before = dlg.Values();
    // A refusal names the field with its unit.
    GuiTest::RecordMessageBoxes hook;
    for (const char* bad : {"abc", "1,5", "", "NaN"})
    {
        dlg.Edit(Plot::QDisplacement)->SetValue(bad);
        EXPECT_FALSE(dlg.Accept()) << bad;
        EXPECT_EQ(dlg.Values(), before) << bad;
    }
    EXPECT_EQ(hook.messages, std::vector<std::string>(4, "Displacement [in]: enter a number."));
    const wxString bending = dlg.Edit(Plot::QBending)->GetValue();
    dlg.Edit(Plot::QDisplacement)->SetValue("1");
    dlg.Edit(Plot::QBending)->SetValue("x");
    EXPECT_FALSE(dlg.Accept());
    ASSERT_EQ(hook.messages.size(), 5u);
    EXPECT_EQ(hook.messages[4], "Bending Moment [kip ft]: enter a number.");
    dlg.Edit(Plot::QBending)->SetValue(bending);
    dlg.Edit(Plot::QDisplacement)->SetValue(" 2 ");
    ASSERT_TRUE(dlg.Accept());
    plot.SetShownMaxima(dlg.Values(), units);
    EXPECT_FLOAT_EQ(plot.maxima[Plot::QDisplacement], 0.0508f); // 2 in, stored in m
    EXPECT_NEAR(plot.maxima[Plot::QPressure], 47.880258f, 1e-3f);
    dlg.Hide();
}

// An analysed model whose file ends with a module the program cannot read: it opens read
// in part, its stored results set aside as it opens (they belong to
// the whole model), and its plot says it has none. Analysed as it stands, still read in
// part, the plot shows every result the analysis made, as for any model: the curves, the
// title of the increment and the stepping; saved under a new name, the same.
TEST(GraphicsView, AModelReadInPartShowsTheResultsOfItsOwnAnalysis)
{
    const GuiTest::ScopedLargeMainFrame large;
    Settings::SaveViewChoices("Graphical Output", "");
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    const fs::path whole = ex.Folder() / "analysed.xbw", spoilt = ex.Folder() / "spoilt.xbw";
    ASSERT_TRUE(ex.doc->Doc().OnSaveDocument(whole.string()));
    const std::string text = ReadAll(whole);
    ASSERT_NE(text.find("MODULE 206200"), std::string::npos);
    std::ofstream(spoilt, std::ios::binary) << text + "MODULE 999999 1 0 1 \"Bogus\"\n1 ;\nEND\n";

    auto* doc = dynamic_cast<CXebWxDoc*>(wxGetApp().OpenDocumentFile(spoilt.string()));
    ASSERT_NE(doc, nullptr);
    Settle(300);
    ASSERT_TRUE(doc->Doc().ReadInPart());
    // Its results belong to the whole model: they were set aside as the file opened.
    EXPECT_TRUE(doc->Model().m_vResults.empty());
    auto* view = dynamic_cast<CGraphicsView*>(ViewHost().OpenView(doc, TplGraphics));
    ASSERT_NE(view, nullptr);
    for (int id : {Cmd::PlotDeflection, Cmd::PlotBending, Cmd::PlotShear})
        Command(id);
    Settle(300);
    // The displacement and bending colours only in the legend and on the axes.
    const int displacement = PixelsOf(*view, Plot::LineColour(1));
    const int bending = PixelsOf(*view, Plot::LineColour(3));
    EXPECT_EQ(view->Plot().PlotTitle(), Plot::kNoResultsTitle);
    EXPECT_FALSE(Enabled(Cmd::PlotNext));
    Screenshot(&MainFrame(), "plot-read-in-part");

    // Analysed as it stands, before any save, as a user does: Analyse, Proceed, then OK,
    // which brings the plot back.
    Command(Cmd::Analyse);
    Settle();
    auto* progress = GuiTest::ViewOf<CProgressView>(doc);
    ASSERT_NE(progress, nullptr);
    progress->Proceed();
    Settle(300);
    EXPECT_NE(progress->Log()->GetValue().Find("Analysis Complete"), wxNOT_FOUND);
    progress->Proceed();
    Settle(300);
    EXPECT_EQ(GuiTest::ViewOf<CProgressView>(doc), nullptr);
    ASSERT_TRUE(doc->Doc().ReadInPart());
    ASSERT_GT(doc->Model().m_vResults.size(), 1u);
    auto shown = [&](const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_GT(PixelsOf(*view, Plot::LineColour(1)), displacement + 100);
        EXPECT_GT(PixelsOf(*view, Plot::LineColour(3)), bending + 100);
        EXPECT_EQ(view->Plot().PlotTitle(), "Output for load increment 1");
        EXPECT_TRUE(Enabled(Cmd::PlotNext));
        Command(Cmd::PlotNext);
        Settle();
        EXPECT_EQ(view->Plot().PlotTitle(), "Output for load increment 2");
        Command(Cmd::PlotPrevious);
        Settle();
    };
    shown("analysed, still read in part");
    Screenshot(&MainFrame(), "plot-read-in-part-analysed");

    // Saved under a new name: the same results, the same plot.
    ASSERT_TRUE(doc->Doc().OnFileSaveAs((ex.Folder() / "saved-whole.xbw").string()));
    ASSERT_FALSE(doc->Doc().ReadInPart());
    Settle(300);
    shown("saved under a new name");
    doc->Modify(false);
    doc->DeleteAllViews();
    Settle();
    Settings::SaveViewChoices("Graphical Output", "");
}

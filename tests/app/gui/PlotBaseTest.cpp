// The plots' common commands in the running program, driven with the mouse and the
// menus: zoom by a dragged rectangle and by the wheel, Unzoom, font, ruler and grid,
// "Edit Colours" for every plot; and what the results plot shows and saves: the title of
// a model without results, the water table in the legend after Envelope, pictures that
// hold what the screen shows, choices kept for the next plot.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "ExampleDoc.h"
#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/core/AppSettings.h"
#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "platform/core/NumberText.h"
#include "views/common/wx/SaveDialog.h"
#include "views/output/charts/wx/PushoverChartView.h"
#include "views/output/graphics/wx/ColoursDialog.h"
#include "views/output/graphics/wx/GraphicsView.h"
#include "views/output/graphics/wx/SketchView.h"

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;
using namespace Xeb;
using GuiTest::Command;
using GuiTest::Enabled;
using GuiTest::ExampleDoc;
using GuiTest::MainFrame;
using GuiTest::Pump;
using GuiTest::Screenshot;

namespace
{

CGraphicsView* OpenPlot(CXebWxDoc* doc)
{
    auto* view = dynamic_cast<CGraphicsView*>(ViewHost().OpenView(doc, TplGraphics));
    Pump(300);
    return view;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mouse as the user works it, through the toolkit's input simulation: a drag with
// the left button between two points of a window, and the wheel at a point.
void Drag(wxWindow* w, wxPoint from, wxPoint to)
{
    wxUIActionSimulator sim;
    sim.MouseMove(w->ClientToScreen(from));
    Pump(50);
    sim.MouseDown();
    Pump(50);
    for (int i = 1; i <= 4; ++i)
    {
        sim.MouseMove(w->ClientToScreen(from + (to - from) * i / 4));
        Pump(30);
    }
    sim.MouseUp();
    Pump(200);
}

// Wheel steps away from the user (positive) at a point of a window: the toolkit's wheel
// event as the window receives it.
void Wheel(wxWindow* w, wxPoint at, int steps)
{
    wxUIActionSimulator sim;
    sim.MouseMove(w->ClientToScreen(at));
    Pump(50);
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.SetPosition(at);
    e.SetEventObject(w);
    e.m_wheelRotation = 120 * steps;
    e.m_wheelDelta = 120;
    e.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    w->GetEventHandler()->ProcessEvent(e);
    Pump(200);
}

// A device point of the canvas at a world point of the plot on the screen.
wxPoint DeviceAt(const Plot::PlotFrame& f, double x, double y, double k)
{
    return {static_cast<int>(std::lround((f.X(x) - f.page.left) * k)),
            static_cast<int>(std::lround((f.page.top - f.Y(y)) * k))};
}

double ScreenK(wxWindow* w)
{
    return 1.0 / Plot::LogicalPerPixel(std::max(1, wxClientDC(w).GetPPI().y));
}

// Answers the next dialogs of one kind with a function of the dialog.
template <class D> class AnswerDialog : public wxModalDialogHook
{
public:
    explicit AnswerDialog(std::function<int(D&)> answer) : m_answer(std::move(answer))
    {
        Register();
    }
    ~AnswerDialog() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* d = dynamic_cast<D*>(dialog);
        if (!d) return wxID_NONE;
        ++shown;
        return m_answer(*d);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(D&)> m_answer;
};

// The plot choices kept in the settings, cleared for one test and after it, so that every
// test's first plot starts as a new user's does.
struct FreshPlotChoices
{
    FreshPlotChoices() { Settings::SaveViewChoices("Graphical Output", ""); }
    ~FreshPlotChoices() { Settings::SaveViewChoices("Graphical Output", ""); }
};

} // namespace

TEST(PlotBase, ZoomWithTheMouseFollowsInPicturesAndUnzoomShowsTheWholePlot)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    CGraphicsView* view = OpenPlot(ex.doc);
    ASSERT_NE(view, nullptr);
    wxWindow* canvas = view->Canvas();
    canvas->Refresh();
    Pump(300);
    EXPECT_FALSE(Enabled(Cmd::PlotUnzoom)); // enabled only while zoomed
    const Plot::PlotFrame full = view->Frame();
    ASSERT_FALSE(full.IsZoomed());
    const double k = ScreenK(canvas);

    // Drag a rectangle over the upper part of the pile: levels -1 to -6, x -3 to 3.
    Drag(canvas, DeviceAt(full, -3.0, -1.0, k), DeviceAt(full, 3.0, -6.0, k));
    Pump(300);
    const Plot::PlotFrame& zoomed = view->Frame();
    ASSERT_TRUE(zoomed.IsZoomed()) << "the drag did not zoom";
    EXPECT_NEAR(zoomed.zoom->ymax, -1.0, 0.2);
    EXPECT_NEAR(zoomed.zoom->ymin, -6.0, 0.2);
    EXPECT_NEAR(zoomed.zoom->xmin, -3.0, 0.2);
    EXPECT_NEAR(zoomed.zoom->xmax, 3.0, 0.2);
    EXPECT_TRUE(Enabled(Cmd::PlotUnzoom));
    // The curves are magnified with the window: their scales stay those of the whole plot.
    EXPECT_FLOAT_EQ(view->Plot().axisFactors[Plot::QPressure],
                    Plot::ResultsPlot::NiceAxisScale(view->Plot().maxima[Plot::QPressure] * 1e-3f,
                                                     static_cast<float>(full.xmax)));
    Screenshot(&MainFrame(), "plotbase-zoomed");

    // A picture holds the zoomed plot: levels of the window, none of the pile's toe.
    const fs::path dir = ex.Folder() / "pictures";
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(view->SavePicture((dir / "z.svg").string(), error)) << error;
    const std::string svg = ReadAll(dir / "z.svg");
    EXPECT_NE(svg.find(">-4<"), std::string::npos);
    EXPECT_EQ(svg.find(">-18<"), std::string::npos);

    // The wheel zooms in about the pointer: the level under it stays under it.
    const wxPoint at = DeviceAt(view->Frame(), 1.0, -2.0, k);
    Wheel(canvas, at, 2);
    const Plot::PlotFrame& closer = view->Frame();
    EXPECT_LT(closer.zoom->ymax - closer.zoom->ymin, 5.0 / 1.4);
    const Plot::PlotPoint p = closer.FromDevice(at.x, at.y, k);
    EXPECT_NEAR(closer.WorldY(p.y), -2.0, 0.1);
    EXPECT_NEAR(closer.WorldX(p.x), 1.0, 0.1);

    // Out again past the whole plot: it is not zoomed any more.
    Wheel(canvas, at, -12);
    EXPECT_FALSE(view->Frame().IsZoomed());
    Drag(canvas, DeviceAt(full, -3.0, -1.0, k), DeviceAt(full, 3.0, -6.0, k));
    ASSERT_TRUE(view->Frame().IsZoomed());
    // A click is no drag.
    Drag(canvas, wxPoint(200, 200), wxPoint(201, 201));
    ASSERT_TRUE(view->Frame().IsZoomed());
    Command(Cmd::PlotUnzoom);
    Pump(300);
    EXPECT_FALSE(view->Frame().IsZoomed());
    EXPECT_FALSE(Enabled(Cmd::PlotUnzoom));
    EXPECT_DOUBLE_EQ(view->Frame().ymin, full.ymin);
}

TEST(PlotBase, FontRulerAndGridCommandsChangeTheViewOnly)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("bored-concrete-sand.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    CGraphicsView* view = OpenPlot(ex.doc);
    ASSERT_NE(view, nullptr);
    bool checked = true;
    EXPECT_TRUE(Enabled(Cmd::PlotRuler, &checked));
    EXPECT_FALSE(checked); // the ruler is off at start
    const int size = view->Frame().fontSize;
    Command(Cmd::PlotFontBigger);
    Command(Cmd::PlotFontBigger);
    EXPECT_EQ(view->Frame().fontSize, size + 2 * Plot::PlotFrame::kFontStep);
    Command(Cmd::PlotFontSmaller);
    EXPECT_EQ(view->Frame().fontSize, size + Plot::PlotFrame::kFontStep);
    for (int i = 0; i < 40; ++i)
        Command(Cmd::PlotFontSmaller);
    EXPECT_EQ(view->Frame().fontSize, Plot::PlotFrame::kMinFontSize);
    EXPECT_FALSE(Enabled(Cmd::PlotFontSmaller));
    Command(Cmd::PlotFontBigger);
    Command(Cmd::PlotFontBigger);
    Command(Cmd::PlotRuler);
    EXPECT_TRUE(Enabled(Cmd::PlotRuler, &checked));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(view->Frame().ruler);
    Pump(300);
    Screenshot(&MainFrame(), "plotbase-ruler");
    // The ruler names the plot's length unit in a picture too.
    std::string error;
    const fs::path svg = ex.Folder() / "ruler.svg";
    ASSERT_TRUE(view->SavePicture(svg.string(), error)) << error;
    EXPECT_NE(ReadAll(svg).find(">m<"), std::string::npos);
    Command(Cmd::PlotRuler);
    EXPECT_FALSE(view->Frame().ruler);
}

TEST(PlotBase, EditColoursChangesEveryPlotKeepsTheTableAndTakesTheDefaultsBack)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    CGraphicsView* plot = OpenPlot(ex.doc);
    ASSERT_NE(plot, nullptr);
    auto* sketch = GuiTest::ViewOf<CSketchView>(ex.doc);
    ASSERT_NE(sketch, nullptr);
    const unsigned pressure = 0x12AB34, pile = 0xC03070;
    {
        // The user picks two colours in the dialog and presses OK.
        AnswerDialog<Plot::CPlotColoursDialog> answer(
            [&](Plot::CPlotColoursDialog& d)
            {
                d.Show();
                Pump(300);
                Screenshot(&d, "plotbase-colours-dialog");
                d.LinePicker(4)->SetColour(Plot::ToWxColour(pressure));
                d.LinePicker(8)->SetColour(Plot::ToWxColour(pile));
                d.Hide();
                return wxID_OK;
            });
        Command(Cmd::PlotEditColours);
        EXPECT_EQ(answer.shown, 1);
    }
    Pump(300);
    EXPECT_EQ(Plot::LineColour(4), pressure);
    // Both open plots draw in the new colours.
    EXPECT_GT(GuiTest::PixelsOf([plot](wxDC& dc, wxSize s, double k) { plot->DrawOn(dc, s, k); },
                                plot->Canvas()->GetClientSize(), pressure),
              20);
    EXPECT_GT(GuiTest::PixelsOf([sketch](wxDC& dc, wxSize s, double k)
                                { sketch->DrawOn(dc, s, k); },
                                sketch->Canvas()->GetClientSize(), pile),
              5);
    Screenshot(&MainFrame(), "plotbase-colours-applied");
    // Kept in the settings for the next run.
    Settings::ColourTable lines{}, brushes{};
    ASSERT_TRUE(Settings::LoadPlotColours(lines, brushes));
    EXPECT_EQ(lines[4], pressure);
    EXPECT_EQ(lines[8], pile);

    // "Defaults" takes the program's colours back; Cancel changes nothing.
    {
        AnswerDialog<Plot::CPlotColoursDialog> cancel(
            [](Plot::CPlotColoursDialog& d)
            {
                d.TakeDefaults();
                return wxID_CANCEL;
            });
        Command(Cmd::PlotEditColours);
    }
    EXPECT_EQ(Plot::LineColour(4), pressure);
    {
        AnswerDialog<Plot::CPlotColoursDialog> defaults(
            [](Plot::CPlotColoursDialog& d)
            {
                // The "Defaults" button pressed.
                wxWindow* button = d.FindWindow("Defaults");
                if (!button) return wxID_CANCEL;
                wxCommandEvent press(wxEVT_BUTTON, button->GetId());
                press.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(press);
                return wxID_OK;
            });
        Command(Cmd::PlotEditColours);
        EXPECT_EQ(defaults.shown, 1);
    }
    EXPECT_EQ(Plot::CurrentPlotColours(), Plot::DefaultPlotColours());
}

TEST(PlotBase, TheSketchZoomsWithTheMouseAndUnzooms)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    auto* sketch = GuiTest::ViewOf<CSketchView>(ex.doc);
    ASSERT_NE(sketch, nullptr);
    ViewHost().OpenView(ex.doc, TplNodeLevels);
    if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(sketch->GetFrame())) f->Activate();
    Pump(300);
    wxWindow* canvas = sketch->Canvas();
    canvas->Refresh();
    Pump(300);
    const Plot::PlotFrame full = sketch->Frame();
    const double k = ScreenK(canvas);
    Drag(canvas, DeviceAt(full, -2.0, -2.0, k), DeviceAt(full, 2.0, -8.0, k));
    ASSERT_TRUE(sketch->Frame().IsZoomed())
        << "page " << full.page.left << "," << full.page.top << " k " << k << " from "
        << DeviceAt(full, -2.0, -2.0, k).x << "," << DeviceAt(full, -2.0, -2.0, k).y << " canvas "
        << canvas->GetScreenRect().x << "," << canvas->GetScreenRect().y << " "
        << canvas->GetSize().x << "x" << canvas->GetSize().y;
    EXPECT_NEAR(sketch->Frame().zoom->ymin, -8.0, 0.3);
    EXPECT_TRUE(Enabled(Cmd::PlotUnzoom));
    Screenshot(&MainFrame(), "plotbase-sketch-zoomed");
    Command(Cmd::PlotUnzoom);
    EXPECT_FALSE(sketch->Frame().IsZoomed());
}

namespace
{
// The widths of the white bands along the left, top, right and bottom edges of a picture.
std::array<int, 4> BlankBands(const wxImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    auto white = [&](int x, int y) {
        return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 &&
               image.GetBlue(x, y) == 255;
    };
    auto column = [&](int x)
    {
        for (int y = 0; y < h; ++y)
            if (!white(x, y)) return false;
        return true;
    };
    auto row = [&](int y)
    {
        for (int x = 0; x < w; ++x)
            if (!white(x, y)) return false;
        return true;
    };
    std::array<int, 4> bands{};
    while (bands[0] < w && column(bands[0]))
        ++bands[0];
    while (bands[1] < h && row(bands[1]))
        ++bands[1];
    while (bands[2] < w && column(w - 1 - bands[2]))
        ++bands[2];
    while (bands[3] < h && row(h - 1 - bands[3]))
        ++bands[3];
    return bands;
}
// The "Pile Properties" frame of a document opened and brought to the front: its sketch.
CSketchView* OpenPilePropertiesSketch(CXebWxDoc* doc)
{
    ViewHost().OpenView(doc, TplPileProps);
    Pump(300);
    CSketchView* sketch = nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (auto* s = dynamic_cast<CSketchView*>(v); s && s->ViewTitle() == "Pile Properties")
            sketch = s;
    if (auto* f = sketch ? dynamic_cast<wxAuiMDIChildFrame*>(sketch->GetFrame()) : nullptr)
        f->Activate();
    return sketch;
}
} // namespace

TEST(PlotBase, TheSketchPrintsPreviewsCopiesAndSavesPicturesFromItsCanvasAndItsTable)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    CSketchView* sketch = OpenPilePropertiesSketch(ex.doc);
    ASSERT_NE(sketch, nullptr);
    // The table beside the sketch has the keyboard: the Graphics menu's picture commands
    // still reach the sketch.
    sketch->Table()->Grid()->SetFocus();
    sketch->Table()->Activate(true);
    Pump(300);
    EXPECT_TRUE(Enabled(Cmd::PlotSave));
    EXPECT_TRUE(Enabled(Cmd::PrintPreview));

    const fs::path dir = ex.Folder() / "sketch";
    fs::create_directories(dir);
    std::string chosen;
    AnswerDialog<wxFileDialog> answer(
        [&](wxFileDialog& d)
        {
            d.SetDirectory(wxString::FromUTF8(dir.string()));
            d.SetFilename("sketch");
            Pump(300);
            chosen = d.GetPath().utf8_string();
            return wxID_OK;
        });
    Command(Cmd::PlotSave);
    Pump(200);
    EXPECT_EQ(answer.shown, 1);
    ASSERT_TRUE(fs::exists(dir / "sketch.svg")) << chosen;
    // What the sketch shows: its level axis, in the shape of its pane.
    const std::string svg = ReadAll(dir / "sketch.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("Level"), std::string::npos);
    std::string error;
    ASSERT_TRUE(sketch->SavePicture((dir / "sketch.png").string(), error)) << error;
    wxImage png;
    ASSERT_TRUE(png.LoadFile(wxString::FromUTF8((dir / "sketch.png").string()), wxBITMAP_TYPE_PNG));
    // Cut to the drawing: no white band wider than its margin of 2 mm.
    for (int band : BlankBands(png))
        EXPECT_LE(band, static_cast<int>(20 * 192.0 / 254.0) + 1);
    ASSERT_TRUE(sketch->SavePicture((dir / "sketch.wmf").string(), error)) << error;
    EXPECT_GT(fs::file_size(dir / "sketch.wmf"), 100u);
    EXPECT_FALSE(sketch->SavePicture((dir / "missing" / "sketch.png").string(), error));

    // The print preview shows the sketch on a page.
    Command(Cmd::PrintPreview);
    Pump(600);
    wxWindow* preview = wxWindow::FindWindowByName("ModelSketchPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(wxDisplay(0u).GetClientArea().Contains(preview->GetScreenRect()));
    Screenshot(preview, "sketch-print-preview");
    preview->Close(true);
    Pump(300);

    // Copy on the canvas's own menu is the sketch's picture copy (the X server of the
    // tests keeps no clipboard to read it back from).
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    EXPECT_TRUE(sketch->ProcessEvent(copy));
    // File Print prints the picture's page, named after the view.
    std::unique_ptr<wxPrintout> printout(sketch->OnCreatePrintout());
    ASSERT_NE(printout, nullptr);
    EXPECT_EQ(printout->GetTitle(), "Pile Properties");
}

// Save Picture with the SVG type chosen (the default): a typed extension that names a
// picture type decides the type ("sketch2.png" was written as SVG to sketch2.svg), a name
// without one takes the chosen type's. The sketch's picture is cut to its drawing (it
// stood in a part of a larger page), in any shape of its pane.
TEST(PlotBase, ATypedPictureExtensionDecidesTheTypeAndTheSketchIsCutToItsDrawing)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    CSketchView* sketch = OpenPilePropertiesSketch(ex.doc);
    ASSERT_NE(sketch, nullptr);
    Pump(300);
    const fs::path dir = ex.Folder() / "typed";
    fs::create_directories(dir);
    const struct
    {
        const char* typed;
        const char* written;
        std::string starts;
    } cases[] = {
        {"sketch2.png", "sketch2.png", "\x89PNG"},
        {"sketch3.wmf", "sketch3.wmf", std::string("\xD7\xCD\xC6\x9A", 4)},
        {"sketch4.PNG", "sketch4.PNG", "\x89PNG"},
        {"sketch5", "sketch5.svg", "<"},
    };
    for (const auto& c : cases)
    {
        AnswerDialog<wxFileDialog> answer(
            [&](wxFileDialog& d)
            {
                d.SetDirectory(wxString::FromUTF8(dir.string()));
                d.SetFilename(c.typed);
                d.SetFilterIndex(0); // SVG
                Pump(300);
                return wxID_OK;
            });
        Command(Cmd::PlotSave);
        Pump(200);
        EXPECT_EQ(answer.shown, 1) << c.typed;
        ASSERT_TRUE(fs::exists(dir / c.written)) << c.typed;
        EXPECT_EQ(ReadAll(dir / c.written).substr(0, c.starts.size()), c.starts) << c.typed;
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, std::size(cases));

    // Whatever the pane's shape, no band wider than the margin of 2 mm around the drawing.
    wxSplitterWindow* split = sketch->Splitter();
    ASSERT_NE(split, nullptr);
    for (int sash : {300, 700})
    {
        split->SetSashPosition(sash);
        Pump(300);
        const fs::path png = dir / ("cut" + std::to_string(sash) + ".png");
        std::string error;
        ASSERT_TRUE(sketch->SavePicture(png.string(), error)) << error;
        wxImage image;
        ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
        const int margin = static_cast<int>(20 * 192.0 / 254.0) + 1;
        for (int band : BlankBands(image))
            EXPECT_LE(band, margin) << sash << " " << image.GetWidth() << "x" << image.GetHeight();
        if (sash == 700) Screenshot(&MainFrame(), "sketch-wide-pane");
    }
}

// Save Picture with the name of a file of another kind typed ("steel.xbw", SVG chosen)
// writes steel.xbw.svg: nothing is asked while that file is not there, the question is about
// it once it is (never about steel.xbw, which is never written), No offers the dialog again
// on it, and Yes replaces it. The toolkit's own question, about the name typed, is never
// asked.
TEST(PlotBase, SavePictureAsksAboutTheFileItWritesNotTheNameTyped)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    CSketchView* sketch = OpenPilePropertiesSketch(ex.doc);
    ASSERT_NE(sketch, nullptr);
    const fs::path dir = ex.Folder() / "kinds";
    fs::create_directories(dir);
    const fs::path model = dir / "steel.xbw", picture = dir / "steel.xbw.svg";
    fs::copy_file(GuiTest::ExamplePath("steel-pipe-soft-clay.xbw"), model);
    const std::string modelBytes = ReadAll(model);
    using Round = GuiTest::SaveDialogScript::Round;
    {
        GuiTest::ShowDialogs(true);
        GuiTest::SaveDialogScript user({Round{model.string(), 0, "save-picture-dialog"}}, {});
        Command(Cmd::PlotSave);
        Pump(300);
        GuiTest::ShowDialogs(false);
        EXPECT_EQ(user.proposed.size(), 1u);
        EXPECT_FALSE(user.toolkitPrompt);
        EXPECT_TRUE(user.messages.empty()) << user.messages.front();
        EXPECT_EQ(ReadAll(picture).substr(0, 1), "<");
        EXPECT_TRUE(ReadAll(model) == modelBytes);
    }
    // Now steel.xbw.svg is there: No keeps it and offers the dialog on it (Cancel there).
    std::ofstream(picture, std::ios::binary) << "kept";
    {
        GuiTest::SaveDialogScript user({Round{model.string(), 0, {}}}, {wxID_NO});
        Command(Cmd::PlotSave);
        Pump(300);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0], ReplaceQuestion(picture.string()));
        EXPECT_NE(user.messages[0].find("steel.xbw.svg"), std::string::npos);
        ASSERT_EQ(user.proposed.size(), 2u);
        EXPECT_EQ(fs::path(user.proposed[1]), picture);
        EXPECT_FALSE(user.toolkitPrompt);
        EXPECT_EQ(ReadAll(picture), "kept");
    }
    // Yes replaces it.
    {
        GuiTest::SaveDialogScript user({Round{model.string(), 0, {}}}, {wxID_YES});
        Command(Cmd::PlotSave);
        Pump(300);
        EXPECT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.proposed.size(), 1u);
        EXPECT_EQ(ReadAll(picture).substr(0, 1), "<");
    }
    EXPECT_TRUE(ReadAll(model) == modelBytes);
    size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST(PlotBase, ThePushoverChartZoomsAndTakesTheFontRulerAndColoursCommands)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("pushover-bored-pile.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    auto* view = dynamic_cast<CViewPushoverChart*>(MainFrame().OpenPushoverChart(42));
    ASSERT_NE(view, nullptr);
    Pump(300);
    wxWindow* canvas = view->Canvas();
    canvas->Refresh();
    Pump(300);
    Screenshot(&MainFrame(), "plotbase-chart");
    EXPECT_FALSE(Enabled(Cmd::PlotUnzoom));
    const Plot::PlotFrame full = view->Frame();
    ASSERT_FALSE(full.IsZoomed());
    // The whole chart holds the origin, where the curves start.
    EXPECT_LE(full.xmin, 0.0);
    EXPECT_LE(full.ymin, 0.0);
    EXPECT_TRUE(view->Chart().Data().Curve(0).FromOrigin());
    const double k = ScreenK(canvas);

    // A rectangle dragged over the lower left of the curves (mm and kN).
    const double x0 = 0.1 * full.xmax, x1 = 0.5 * full.xmax;
    const double y0 = 0.1 * full.ymax, y1 = 0.6 * full.ymax;
    Drag(canvas, DeviceAt(full, x0, y1, k), DeviceAt(full, x1, y0, k));
    Pump(300);
    ASSERT_TRUE(view->Frame().IsZoomed()) << "the drag did not zoom the chart";
    const double dx = 0.02 * (full.xmax - full.xmin), dy = 0.02 * (full.ymax - full.ymin);
    EXPECT_NEAR(view->Frame().zoom->xmin, x0, dx);
    EXPECT_NEAR(view->Frame().zoom->xmax, x1, dx);
    EXPECT_NEAR(view->Frame().zoom->ymin, y0, dy);
    EXPECT_NEAR(view->Frame().zoom->ymax, y1, dy);
    EXPECT_TRUE(Enabled(Cmd::PlotUnzoom));
    Screenshot(&MainFrame(), "plotbase-chart-zoomed");
    // A picture shows the zoomed window too.
    std::string error;
    ASSERT_TRUE(view->SavePicture((ex.Folder() / "zoomed.svg").string(), error)) << error;
    EXPECT_NEAR(view->LastDrawnFrame().xmin, view->Frame().zoom->xmin, 1e-9);

    // The wheel zooms about the pointer: the data under it stay under it.
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const wxPoint at = DeviceAt(view->Frame(), cx, cy, k);
    Wheel(canvas, at, 2);
    const Plot::PlotFrame& closer = view->Frame();
    EXPECT_LT(closer.zoom->xmax - closer.zoom->xmin, (x1 - x0) / 1.4);
    const Plot::PlotPoint p = closer.FromDevice(at.x, at.y, k);
    EXPECT_NEAR(closer.WorldX(p.x), cx, dx);
    EXPECT_NEAR(closer.WorldY(p.y), cy, dy);
    Command(Cmd::PlotUnzoom);
    Pump(300);
    EXPECT_FALSE(view->Frame().IsZoomed());
    EXPECT_FALSE(Enabled(Cmd::PlotUnzoom));
    EXPECT_DOUBLE_EQ(view->Frame().xmax, full.xmax);

    // Font bigger, the ruler in the abscissa's unit.
    Command(Cmd::PlotFontBigger);
    Command(Cmd::PlotFontBigger);
    EXPECT_EQ(view->Frame().fontSize, full.fontSize + 2 * Plot::PlotFrame::kFontStep);
    Pump(300);
    Screenshot(&MainFrame(), "plotbase-chart-font");
    bool checked = true;
    EXPECT_TRUE(Enabled(Cmd::PlotRuler, &checked));
    EXPECT_FALSE(checked);
    Command(Cmd::PlotRuler);
    EXPECT_TRUE(view->Frame().ruler);
    Pump(300);
    Screenshot(&MainFrame(), "plotbase-chart-ruler");
    const fs::path svg = ex.Folder() / "ruler.svg";
    ASSERT_TRUE(view->SavePicture(svg.string(), error)) << error;
    EXPECT_NE(ReadAll(svg).find(">mm<"), std::string::npos);

    // Edit Colours: the chart's text and axes take the new colour.
    const unsigned axes = 0x11AA77;
    {
        AnswerDialog<Plot::CPlotColoursDialog> answer(
            [&](Plot::CPlotColoursDialog& d)
            {
                d.LinePicker(0)->SetColour(Plot::ToWxColour(axes));
                return wxID_OK;
            });
        Command(Cmd::PlotEditColours);
        EXPECT_EQ(answer.shown, 1);
    }
    Pump(300);
    EXPECT_GT(GuiTest::PixelsOf([view](wxDC& dc, wxSize s, double k) { view->DrawOn(dc, s, k); },
                                canvas->GetClientSize(), axes),
              50);
    Screenshot(&MainFrame(), "plotbase-chart-colours");
    const Plot::PlotColours defaults = Plot::DefaultPlotColours();
    Plot::SetPlotColours(defaults);
    ViewHost().KeepPlotColours(defaults.lines, defaults.brushes);
}

TEST(PlotShows, NoResultsTitleBeforeAnalysisAndTheWaterTableAfterEnvelope)
{
    const FreshPlotChoices fresh;
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ex.doc->Doc().DeleteResults();
    ex.doc->UpdateAllViewsHint(nullptr, 0);
    ASSERT_TRUE(ex.doc->Model().m_vResults.empty());
    // Graphical Output from the ribbon's command, as the user opens it.
    MainFrame().Raise();
    Command(Cmd::GraphicalOutput);
    Pump(400);
    CGraphicsView* view = GuiTest::ViewOf<CGraphicsView>(ex.doc);
    ASSERT_NE(view, nullptr);
    view->Canvas()->Refresh();
    Pump(300);
    EXPECT_EQ(view->Plot().PlotTitle(), Plot::kNoResultsTitle);
    Screenshot(&MainFrame(), "plotshows-unanalysed");

    ASSERT_TRUE(ex.Analyse());
    view->Canvas()->Refresh();
    Pump(300);
    EXPECT_EQ(view->Plot().PlotTitle(), "Output for load increment 1");
    Command(Cmd::PlotEnvelope);
    Pump(300);
    std::string error;
    const fs::path svg = ex.Folder() / "envelope.svg";
    ASSERT_TRUE(view->SavePicture(svg.string(), error)) << error;
    const std::string text = ReadAll(svg);
    EXPECT_NE(text.find("Results envelope"), std::string::npos);
    // The groundwater line is still drawn, and the legend still names it.
    EXPECT_NE(text.find("Water Table"), std::string::npos);
    Screenshot(&MainFrame(), "plotshows-envelope");
}

// An analysed model: the plot of an increment labels each load with what that
// increment carries (it read "Output for load increment 1" beside the last increment's
// load), up to the whole load at the last; the sketch shows the whole load.
TEST(PlotShows, TheLoadLabelTellsTheLoadOfTheIncrementShown)
{
    const FreshPlotChoices fresh;
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    const auto& m = ex.doc->Model();
    ASSERT_FALSE(m.m_vResults.empty());
    ASSERT_EQ(m.m_vLoads.size(), 1u);
    const int n = m.m_General.m_nIncrements.Value();
    ASSERT_GT(n, 1);
    ASSERT_EQ(static_cast<int>(m.m_vResults.size()), n);
    ASSERT_EQ(m.m_General.GetIncrementType(), Vexal::Data::IncrementType::LoadOnly);
    const double kN = m.m_vLoads[0].GetForce() / 1000.0;
    auto label = [](double v) { return Vexal::FileIO::FormatFixed(v, 2) + " kN"; };
    MainFrame().Raise();
    Command(Cmd::GraphicalOutput);
    Pump(400);
    CGraphicsView* view = GuiTest::ViewOf<CGraphicsView>(ex.doc);
    ASSERT_NE(view, nullptr);
    auto picture = [&](const char* name)
    {
        std::string error;
        const fs::path svg = ex.Folder() / name;
        EXPECT_TRUE(view->SavePicture(svg.string(), error)) << error;
        return ReadAll(svg);
    };
    std::string text = picture("first.svg");
    EXPECT_NE(text.find("Output for load increment 1"), std::string::npos);
    EXPECT_NE(text.find(label(kN / n)), std::string::npos) << label(kN / n);
    EXPECT_EQ(text.find(label(kN)), std::string::npos) << label(kN);
    Screenshot(&MainFrame(), "plotshows-first-increment-load");
    for (int k = 1; k < n; ++k)
        Command(Cmd::PlotNext);
    Pump(300);
    text = picture("last.svg");
    EXPECT_NE(text.find("Output for load increment " + std::to_string(n)), std::string::npos);
    EXPECT_NE(text.find(label(kN)), std::string::npos) << label(kN);
}

TEST(PlotShows, SavedPictureHoldsTheScreenInTheChosenTypeWithSvgFirst)
{
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("bored-concrete-sand.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    CGraphicsView* view = OpenPlot(ex.doc);
    ASSERT_NE(view, nullptr);
    const fs::path dir = ex.Folder() / "saved";
    fs::create_directories(dir);
    struct Case
    {
        const char* typed;   // the name the user types
        int filter;          // the type chosen (-1: as offered)
        const char* written; // the file written
    };
    // A typed picture extension decides the type; a name without one takes the chosen type.
    for (const Case c : {Case{"plot", -1, "plot.svg"}, Case{"plot", 1, "plot.png"},
                         Case{"plot3.png", 2, "plot3.png"}, Case{"plot", 2, "plot.wmf"},
                         Case{"plot.v2", 0, "plot.v2.svg"}})
    {
        int offered = -1;
        std::string wildcard, path;
        AnswerDialog<wxFileDialog> answer(
            [&](wxFileDialog& d)
            {
                offered = d.GetFilterIndex();
                wildcard = d.GetWildcard().utf8_string();
                // The user picks the folder, types the name and chooses the type.
                d.SetDirectory(wxString::FromUTF8(dir.string()));
                d.SetFilename(c.typed);
                if (c.filter >= 0) d.SetFilterIndex(c.filter);
                Pump(300);
                path = d.GetPath().utf8_string();
                return wxID_OK;
            });
        Command(Cmd::PlotSave);
        Pump(200);
        EXPECT_EQ(answer.shown, 1) << c.typed;
        EXPECT_EQ(offered, 0) << "SVG is offered first";
        EXPECT_EQ(wildcard.rfind("SVG", 0), 0u) << wildcard;
        EXPECT_NE(wildcard.find("*.wmf"), std::string::npos);
        EXPECT_TRUE(fs::exists(dir / c.written))
            << c.typed << " -> " << c.written << " (" << path << ")";
    }
    // What the screen shows, labels included.
    const std::string svg = ReadAll(dir / "plot.svg");
    for (const char* label : {"Output for load increment 1", "Pressure", "Water Table", "Level"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    // No blank band: the picture has the shape of the plot on the screen.
    wxImage png;
    ASSERT_TRUE(png.LoadFile(wxString::FromUTF8((dir / "plot.png").string()), wxBITMAP_TYPE_PNG));
    const wxSize canvas = view->Canvas()->GetClientSize();
    EXPECT_NEAR(double(png.GetWidth()) / png.GetHeight(), double(canvas.x) / canvas.y, 0.02);
    int blankRows = 0, run = 0;
    for (int y = 0; y < png.GetHeight(); ++y)
    {
        bool blank = true;
        for (int x = 0; x < png.GetWidth() && blank; ++x)
            blank =
                png.GetRed(x, y) == 255 && png.GetGreen(x, y) == 255 && png.GetBlue(x, y) == 255;
        run = blank ? run + 1 : 0;
        blankRows = std::max(blankRows, run);
    }
    EXPECT_LT(blankRows, png.GetHeight() / 6) << "a blank band of " << blankRows << " rows";
}

TEST(PlotShows, PlotChoicesAreKeptForTheModelAndForTheNextPlot)
{
    const FreshPlotChoices fresh;
    const GuiTest::ScopedLargeMainFrame large;
    ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    CGraphicsView* view = OpenPlot(ex.doc);
    ASSERT_NE(view, nullptr);
    const bool pressure = view->Plot().showPressure;
    Command(Cmd::PlotDeflection);
    Command(Cmd::PlotPressure);
    Command(Cmd::PlotGrid);
    const bool grid = view->Frame().grid;
    view->GetFrame()->Close(true);
    Pump(300);
    ASSERT_EQ(GuiTest::ViewOf<CGraphicsView>(ex.doc), nullptr);

    // The model's plot opened again shows what was chosen.
    view = OpenPlot(ex.doc);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Plot().showDisplacements);
    EXPECT_EQ(view->Plot().showPressure, !pressure);
    EXPECT_EQ(view->Frame().grid, grid);

    // Another model's first plot starts with the same choices.
    ExampleDoc other("bored-concrete-sand.xbw");
    ASSERT_NE(other.doc, nullptr);
    ASSERT_TRUE(other.Analyse());
    CGraphicsView* second = OpenPlot(other.doc);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Plot().showDisplacements);
    EXPECT_EQ(second->Plot().showPressure, !pressure);
    EXPECT_EQ(second->Frame().grid, grid);

    // What the settings keep, as the plot wrote it.
    EXPECT_EQ(Settings::LoadViewChoices("Graphical Output"),
              std::string("displacements=1 pressure=") + (pressure ? "0" : "1") +
                  " bending=0 shear=0 rotations=0 envelope=0 grid=" + (grid ? "1" : "0"));
}

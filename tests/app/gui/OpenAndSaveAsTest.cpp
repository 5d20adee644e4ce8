// Opening a model by every way the desktop offers, and Save As onto a file that is there.
// A model saved as JSON opens again by File Open as it shows (its first filter lists every
// model file), from the command line, from its recent-file entry, from a second instance's
// command line and dropped on the main window. A model read in part never replaces its file at
// Enter: Ctrl+S, Enter, Enter and the close path's three Enters keep the file's bytes, and choosing
// that file again (by a link, a hard link or "./") asks the program's question, No on Enter and on
// Escape. Save As onto any other file asks too. The toolkit's own file chooser takes no
// keys under the virtual display: "Enter" there accepts what it shows.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/core/AppRules.h"
#include "app/gui/DocView.h"
#include "app/gui/XebApp.h"
#include "document/XebDoc.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;
using namespace Xeb;
using GuiTest::Pump;
using GuiTest::ScreenshotOfTheScreen;
using GuiTest::Slurp;

namespace
{

fs::path Example(const char* name)
{
    const char* src = std::getenv("XEB_SOURCE_DIR");
    return fs::path(src ? src : XEB_SOURCE_DIR) / "examples" / name;
}

// The file dialog as the user leaves it: path typed (none: what it proposes), the form
// chosen (-1: as it shows), then its OK button. What it proposed and whether it would
// have asked its own replace question are kept.
struct FileDialogAnswers
{
    std::string path;
    int filter = -1;
    std::string shot; // a screenshot of the screen as the dialog shows, under this name
    std::string proposedName;
    std::string wildcard; // the file types offered
    int shownFilter = -1; // the filter chosen as it shows
    bool toolkitPrompt = false;
    int shown = 0;
    GuiTest::RunInDialog<wxFileDialog> hook{[this](wxFileDialog& d) { Answer(d); }};

    void Answer(wxFileDialog& d)
    {
        if (!d.IsModal()) return;
        ++shown;
        proposedName = d.GetFilename().utf8_string();
        wildcard = d.GetWildcard().utf8_string();
        shownFilter = d.GetFilterIndex();
        toolkitPrompt = d.HasFlag(wxFD_OVERWRITE_PROMPT);
        if (!shot.empty()) ScreenshotOfTheScreen(shot);
        if (filter >= 0) d.SetFilterIndex(filter);
        if (!path.empty()) d.SetPath(wxString::FromUTF8(path));
        Pump(300);
        d.EndModal(wxID_OK);
    }
};

struct OpenAndSaveAs : ::testing::Test
{
    fs::path dir;
    fs::path file; // a whole model (the steel-pipe example)

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("xeb-open-save-as-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "F.xbw";
        fs::copy_file(Example("steel-pipe-soft-clay.xbw"), file,
                      fs::copy_options::overwrite_existing);
        GuiTest::MainFrame().Raise();
    }
    void TearDown() override
    {
        GuiTest::ShowDialogs(false);
        GuiTest::CloseDocumentsIn(dir);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static CXebWxDoc* Open(const fs::path& p)
    {
        auto* d = dynamic_cast<CXebWxDoc*>(wxGetApp().OpenDocumentFile(p.string()));
        Pump(300);
        return d;
    }
    // The open document of the file p, when there is one.
    static CXebWxDoc* DocumentOf(const fs::path& p)
    {
        for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
            if (fs::path(d->GetFilename().utf8_string()) == p) return dynamic_cast<CXebWxDoc*>(d);
        return nullptr;
    }
    // The model of p shows: its document is open with the nodes of the example and a view.
    static void ExpectShown(const fs::path& p, size_t nodes)
    {
        CXebWxDoc* d = DocumentOf(p);
        ASSERT_NE(d, nullptr) << p << " did not open";
        EXPECT_FALSE(d->Doc().ReadInPart()) << p;
        EXPECT_EQ(d->Model().m_vNodes.size(), nodes) << p;
        EXPECT_FALSE(d->GetViewsVector().empty()) << p << " shows no view";
    }
    static void Close(const fs::path& p)
    {
        if (CXebWxDoc* d = DocumentOf(p))
        {
            d->Modify(false);
            d->Close();
            d->DeleteAllViews();
        }
        Pump(200);
    }
    // The example with its Soil Data cut (its module end lost): the file opens read in
    // part, without the soil, the pile, the loads and the nodes after it.
    fs::path ReadInPartFile()
    {
        std::string text = Slurp(file);
        const auto soil = text.find("MODULE 206100");
        const auto end = text.find("\nEND\n", soil);
        if (soil == std::string::npos || end == std::string::npos) return {};
        text.erase(end, 4);
        const fs::path cut = dir / "B.xbw";
        std::ofstream(cut, std::ios::binary) << text;
        return cut;
    }
};

TEST_F(OpenAndSaveAs, AModelSavedAsJsonOpensByEveryWayOfOpening)
{
    CXebWxDoc* whole = Open(file);
    ASSERT_NE(whole, nullptr);
    const size_t nodes = whole->Model().m_vNodes.size();
    ASSERT_GT(nodes, 0u);
    // Saved as JSON from the Save As dialog (its second form).
    const fs::path json = dir / "M.json";
    {
        FileDialogAnswers dialog;
        dialog.path = (dir / "M").string();
        dialog.filter = 1;
        GuiTest::ShowDialogs(true);
        ASSERT_TRUE(whole->SaveAs());
        GuiTest::ShowDialogs(false);
    }
    ASSERT_TRUE(fs::exists(json));
    ASSERT_EQ(Slurp(json).front(), '{') << "written as JSON";
    Close(json);
    Close(file);

    // File > Open as it shows: its first filter lists every model file (the model in its
    // folder, F.xbw and M.json alike), templates have one of their own.
    {
        FileDialogAnswers dialog;
        dialog.path = json.string();
        dialog.shot = "file-open-model-files";
        GuiTest::ShowDialogs(true);
        GuiTest::Command(wxID_OPEN);
        GuiTest::ShowDialogs(false);
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_EQ(dialog.wildcard, FileOpenFilter());
        EXPECT_EQ(dialog.shownFilter, 0);
    }
    ExpectShown(json, nodes);
    GuiTest::Screenshot(&GuiTest::MainFrame(), "json-opened");
    const auto recent = wxGetApp().RecentFiles();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front(), json.string()) << "a JSON model is a recent file";
    Close(json);

    // Its recent-file entry.
    wxCommandEvent first(wxEVT_MENU, wxID_FILE1);
    wxGetApp().DocManager()->ProcessEvent(first);
    Pump(300);
    ExpectShown(json, nodes);

    // A second instance gets it on its command line (one model per program instance).
    std::vector<std::string> launched;
    const auto launch = wxGetApp().m_launch;
    const bool oneModel = std::exchange(wxGetApp().m_prefs.oneModelPerInstance, true);
    wxGetApp().m_launch = [&launched](const std::vector<std::string>& argv)
    {
        launched = argv;
        return true;
    };
    EXPECT_EQ(wxGetApp().OpenDocumentFile(json.string()), nullptr);
    wxGetApp().m_launch = launch;
    wxGetApp().m_prefs.oneModelPerInstance = oneModel;
    Close(json);
    ASSERT_GE(launched.size(), 2u);
    const CommandLine second =
        ParseCommandLine(std::vector<std::string>(launched.begin() + 1, launched.end()));
    ASSERT_EQ(second.file, json.string());

    // The command line (xeb M.json, as the second instance starts), in capitals, and the
    // text form's other extension.
    const fs::path capitals = dir / "CAPS.JSON";
    const fs::path text = dir / "T.xbt";
    fs::copy_file(json, capitals);
    fs::copy_file(file, text);
    for (const fs::path& p : {json, capitals, text})
    {
        SCOPED_TRACE(p.string());
        const CommandLine cl = ParseCommandLine({p.string()});
        ASSERT_EQ(cl.action, CommandLine::Action::Run);
        wxGetApp().OpenDocumentFile(cl.file);
        Pump(300);
        ExpectShown(p, nodes);
        Close(p);
    }

    // A file of another kind (All Files) gets the program's own word, and no document.
    const fs::path notes = dir / "notes.txt";
    std::ofstream(notes) << "not a model\n";
    {
        GuiTest::KeyInMessageBox box(WXK_RETURN, GuiTest::kGtkResponseOk, "not-a-model");
        GuiTest::ShowDialogs(true);
        EXPECT_EQ(wxGetApp().OpenDocumentFile(notes.string()), nullptr);
        Pump(300);
        GuiTest::ShowDialogs(false);
        ASSERT_FALSE(box.texts.empty());
        EXPECT_NE(box.texts.front().find("This file cannot be opened."), std::string::npos)
            << box.texts.front();
    }
    EXPECT_EQ(DocumentOf(notes), nullptr);

    // Dropped on the main window.
    auto* files = new wxString[1]{wxString::FromUTF8(json.string())};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
    GuiTest::MainFrame().ProcessWindowEvent(drop);
    Pump(300);
    ExpectShown(json, nodes);
    // Opened again by another spelling of its name: the one document comes to the front.
    const size_t open = wxGetApp().DocManager()->GetDocumentsVector().size();
    wxGetApp().OpenDocumentFile((dir / "." / "M.json").string());
    Pump(200);
    EXPECT_EQ(wxGetApp().DocManager()->GetDocumentsVector().size(), open);
    Close(json);
}

TEST_F(OpenAndSaveAs, AModelReadInPartKeepsItsFileAtEveryEnter)
{
    const fs::path cut = ReadInPartFile();
    ASSERT_FALSE(cut.empty());
    const std::string bytes = Slurp(cut);
    CXebWxDoc* doc = Open(cut);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->Doc().ReadInPart());
    ASSERT_TRUE(doc->Model().m_vLoads.empty()) << "the loads come after the soil";

    // Ctrl+S, Enter, Enter: Save goes through Save As, which proposes another name.
    {
        FileDialogAnswers dialog;
        dialog.shot = "read-in-part-save-as-dialog";
        GuiTest::KeyInMessageBox box(WXK_RETURN, GuiTest::kGtkResponseYes, "read-in-part-save");
        GuiTest::ShowDialogs(true);
        GuiTest::MainFrame().Raise();
        Pump(200);
        wxUIActionSimulator keys;
        keys.Char('S', wxMOD_CONTROL);
        Pump(800);
        keys.Char(WXK_RETURN);
        Pump(300);
        GuiTest::ShowDialogs(false);
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_NE(dialog.proposedName, "B.xbw");
        EXPECT_FALSE(dialog.toolkitPrompt) << "the toolkit's replace question has Replace on Enter";
    }
    EXPECT_TRUE(Slurp(cut) == bytes) << "Ctrl+S, Enter, Enter replaced the file read in part";
    GuiTest::CloseDocumentsIn(dir);

    // The close path: "Do you want to save?", Enter; the dialog, Enter; Enter again.
    fs::remove(dir / "B (2).xbw");
    doc = Open(cut);
    ASSERT_NE(doc, nullptr);
    doc->Doc().m_model.Titles().SetInitials("ZZ");
    doc->Modify(true);
    {
        FileDialogAnswers dialog;
        GuiTest::KeyInMessageBox box(WXK_RETURN, GuiTest::kGtkResponseYes, "read-in-part-close");
        GuiTest::ShowDialogs(true);
        GuiTest::Command(wxID_CLOSE);
        Pump(300);
        wxUIActionSimulator().Char(WXK_RETURN);
        Pump(300);
        GuiTest::ShowDialogs(false);
        EXPECT_EQ(dialog.shown, 1);
        ASSERT_FALSE(box.texts.empty());
        EXPECT_NE(box.texts.front().find("save"), std::string::npos) << box.texts.front();
    }
    EXPECT_TRUE(Slurp(cut) == bytes) << "the close path's Enters replaced the file read in part";
    GuiTest::CloseDocumentsIn(dir);

    // The file read from chosen again, by a symbolic link, a hard link and "./": the
    // program's question names what would be lost; Enter and Escape are No.
    const fs::path soft = dir / "L.xbw";
    const fs::path hard = dir / "H.xbw";
    fs::create_symlink(cut, soft);
    fs::create_hard_link(cut, hard);
    doc = Open(cut);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->Doc().ReadInPart());
    const struct
    {
        fs::path spelling;
        int key;
    } cases[] = {
        {soft, WXK_RETURN},
        {hard, WXK_RETURN},
        {dir / "." / "B.xbw", WXK_RETURN},
        {cut, WXK_ESCAPE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.spelling.string() + (c.key == WXK_ESCAPE ? ", Escape" : ", Enter"));
        FileDialogAnswers dialog;
        dialog.path = c.spelling.string();
        GuiTest::KeyInMessageBox box(c.key, GuiTest::kGtkResponseYes, "read-in-part-question");
        GuiTest::ShowDialogs(true);
        EXPECT_FALSE(doc->SaveAs());
        GuiTest::ShowDialogs(false);
        ASSERT_EQ(box.texts.size(), 1u) << "the program's question, once";
        EXPECT_NE(box.texts.front().find("read from, only in part"), std::string::npos)
            << box.texts.front();
        EXPECT_NE(box.texts.front().find("Soil Data"), std::string::npos) << box.texts.front();
        EXPECT_TRUE(Slurp(cut) == bytes);
        EXPECT_TRUE(doc->Doc().ReadInPart());
        EXPECT_TRUE(fs::is_symlink(soft));
    }
}

TEST_F(OpenAndSaveAs, SaveAsOntoAnotherFileAsksAndEnterKeepsIt)
{
    const fs::path other = dir / "G.xbw";
    fs::copy_file(Example("rock-socket.xbw"), other);
    const std::string theirs = Slurp(other);
    CXebWxDoc* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    for (const int key : {WXK_RETURN, WXK_ESCAPE})
    {
        SCOPED_TRACE(key == WXK_RETURN ? "Enter" : "Escape");
        FileDialogAnswers dialog;
        dialog.path = other.string();
        GuiTest::KeyInMessageBox box(key, GuiTest::kGtkResponseYes, "save-as-replace-question");
        GuiTest::ShowDialogs(true);
        EXPECT_FALSE(doc->SaveAs());
        GuiTest::ShowDialogs(false);
        EXPECT_EQ(dialog.proposedName, "F.xbw");
        EXPECT_FALSE(dialog.toolkitPrompt);
        ASSERT_EQ(box.texts.size(), 1u) << "the program's question, once";
        EXPECT_NE(box.texts.front().find("G.xbw already exists"), std::string::npos)
            << box.texts.front();
        EXPECT_TRUE(Slurp(other) == theirs) << "the other analysed model was replaced";
        EXPECT_EQ(doc->GetFilename().utf8_string(), file.string());
    }
}

// Save As onto the file of another open model: refused in the words of the exports, in a box
// whose OK (Enter) closes it, with no replace question; the other model's file keeps its bytes
// and each window keeps its own name.
TEST_F(OpenAndSaveAs, SaveAsOntoAnotherOpenModelsFileIsRefusedAsTheExportsRefuseIt)
{
    const fs::path other = dir / "G.xbw";
    fs::copy_file(Example("rock-socket.xbw"), other);
    const std::string theirs = Slurp(other);
    CXebWxDoc* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    CXebWxDoc* otherDoc = Open(other);
    ASSERT_NE(otherDoc, nullptr);
    for (wxView* v : doc->GetViewsVector())
        if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame())) f->Activate();
    Pump(200);
    FileDialogAnswers dialog;
    dialog.path = other.string();
    GuiTest::KeyInMessageBox box(WXK_RETURN, GuiTest::kGtkResponseOk, "save-as-open-model-refused");
    GuiTest::ShowDialogs(true);
    EXPECT_FALSE(doc->SaveAs());
    GuiTest::ShowDialogs(false);
    ASSERT_EQ(box.texts.size(), 1u) << "one refusal, no question";
    EXPECT_EQ(box.texts.front(), other.string() + " is the file of an open model, or the working "
                                                  "copy or backup of one; choose another file");
    EXPECT_TRUE(Slurp(other) == theirs) << "the other open model's file was replaced";
    EXPECT_EQ(doc->GetFilename().utf8_string(), file.string());
    EXPECT_EQ(doc->GetUserReadableName().utf8_string(), "F.xbw");
    EXPECT_EQ(otherDoc->GetUserReadableName().utf8_string(), "G.xbw");
}

// While the refusal of a file shows (a file that is no model, a newer version's file
// answered No) nothing of it stands behind the box: no tab of its model, no title naming
// it; and after it, no document.
TEST_F(OpenAndSaveAs, ARefusedOpenLeavesNoWindowAndNoTitleBehindItsRefusal)
{
    // Plays the user at each message box, shown for real: looks at the main window and
    // the screen as the box shows, then answers.
    struct SeenBehindTheBox : wxModalDialogHook
    {
        int response;
        std::string shot, name;
        std::vector<std::string> texts, tabs;
        std::string title;
        SeenBehindTheBox(int r, std::string s, std::string n)
            : response(r), shot(std::move(s)), name(std::move(n))
        {
            Register();
        }
        ~SeenBehindTheBox() override { Unregister(); }
        int Enter(wxDialog* dialog) override
        {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            if (!box) return wxID_NONE;
            texts.push_back(box->GetMessage().utf8_string());
            wxTheApp->CallAfter(
                [this, box]
                {
                    Pump(500);
                    title = GuiTest::MainFrame().GetTitle().utf8_string();
                    if (wxAuiNotebook* book = GuiTest::MainFrame().GetNotebook())
                        for (size_t i = 0; i < book->GetPageCount(); ++i)
                            tabs.push_back(book->GetPageText(i).utf8_string());
                    ScreenshotOfTheScreen(shot);
                    GuiTest::gtk_dialog_response(box->GetHandle(), response);
                });
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    };
    const fs::path notAModel = dir / "notes.xbw";
    std::ofstream(notAModel) << "not a model\n";
    const fs::path newer = dir / "newer.xbw";
    {
        std::string text = Slurp(file);
        const auto version = text.find("\"20.0.0\"");
        ASSERT_NE(version, std::string::npos);
        text.replace(version, 8, "\"99.0.0\"");
        std::ofstream(newer, std::ios::binary) << text;
    }
    const struct
    {
        fs::path path;
        int response;
        const char* says;
    } cases[] = {{notAModel, GuiTest::kGtkResponseOk, "This file cannot be opened."},
                 {newer, GuiTest::kGtkResponseNo, "later than this one"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.string());
        const std::string name = c.path.filename().string();
        const size_t tabsBefore = GuiTest::MainFrame().GetNotebook()->GetPageCount();
        SeenBehindTheBox seen(c.response, "refused-open-" + c.path.stem().string(), name);
        GuiTest::ShowDialogs(true);
        EXPECT_EQ(wxGetApp().OpenDocumentFile(c.path.string()), nullptr);
        Pump(300);
        GuiTest::ShowDialogs(false);
        ASSERT_EQ(seen.texts.size(), 1u);
        EXPECT_NE(seen.texts[0].find(c.says), std::string::npos) << seen.texts[0];
        EXPECT_EQ(seen.title.find(name), std::string::npos) << seen.title;
        EXPECT_EQ(seen.tabs.size(), tabsBefore);
        for (const std::string& tab : seen.tabs)
            EXPECT_EQ(tab.find(name), std::string::npos) << tab;
        EXPECT_EQ(DocumentOf(c.path), nullptr);
        EXPECT_EQ(GuiTest::MainFrame().GetNotebook()->GetPageCount(), tabsBefore);
        EXPECT_EQ(GuiTest::MainFrame().GetTitle().utf8_string().find(name), std::string::npos);
    }
}

} // namespace

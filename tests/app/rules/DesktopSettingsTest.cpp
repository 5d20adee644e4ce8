// What the desktop keeps and reads for the plots, the web commands and the crash notice:
// the colour table and view choices in the settings store, the addresses a web or mail
// command may open, the manual made of the help book, and when a crash report is told.

#include "TempConfig.h"
#include "app/core/AppSettings.h"
#include "app/core/CrashNotice.h"
#include "app/core/HelpManual.h"
#include "app/core/WebCommands.h"
#include "support/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace Xeb;
namespace fs = std::filesystem;
namespace Reg = Zarn::Registry;

TEST_F(TempConfig, PlotColoursRoundTripAndOnlyValidEntriesAreRead)
{
    Settings::ColourTable lines{}, brushes{};
    // Sentinel fills show whether a failed load touched the tables.
    lines.fill(0xABCDEF);
    brushes.fill(0x111111);
    EXPECT_FALSE(Settings::LoadPlotColours(lines, brushes)); // none stored: untouched
    EXPECT_EQ(lines[0], 0xABCDEFu);

    Settings::ColourTable l{}, b{};
    for (size_t i = 0; i < l.size(); ++i)
    {
        // For example i = 0 gives 0x010101 and i = 2 gives 0x030303; every entry is distinct and
        // within 24 bits.
        l[i] = 0x010101u * static_cast<unsigned>(i + 1);
        b[i] = 0x102030u + static_cast<unsigned>(i);
    }
    ASSERT_TRUE(Settings::SavePlotColours(l, b));
    Settings::ColourTable rl{}, rb{};
    // A sentinel in brush 0, since that entry is neither saved nor loaded and must survive the
    // load.
    rb[0] = 0x777777;
    ASSERT_TRUE(Settings::LoadPlotColours(rl, rb));
    EXPECT_EQ(rl, l);
    for (size_t i = 1; i < b.size(); ++i)
        EXPECT_EQ(rb[i], b[i]) << i;
    EXPECT_EQ(rb[0], 0x777777u); // brush 0 is neither written nor read

    // A value beyond 24 bits in the file is not a colour: that entry keeps its value.
    Reg::Key k;
    // Writes to the settings store directly under the key the colours are kept in, to plant a
    // value that SavePlotColours would not write.
    ASSERT_TRUE(
        Reg::OpenKey(Reg::HKEY_CURRENT_USER, "Software\\Vexal\\Xeb\\Plot Colours", k, true));
    // 0x1000000 is one past the largest 24-bit value, so Line3 must be skipped while the other
    // entries load.
    ASSERT_TRUE(Reg::SetDWORD(k, "Line3", 0x1000000u));
    Reg::CloseKey(k);
    Settings::ColourTable again = l;
    again[3] = 0x333333;
    ASSERT_TRUE(Settings::LoadPlotColours(again, rb));
    EXPECT_EQ(again[3], 0x333333u);
}

TEST_F(TempConfig, ViewChoicesAndCrashNoticedAreKept)
{
    EXPECT_EQ(Settings::LoadViewChoices("Graphical Output"), "");
    // View choices are kept per view name, so "Other" stays empty after this save.
    ASSERT_TRUE(Settings::SaveViewChoices("Graphical Output", "pressure=0 grid=1"));
    EXPECT_EQ(Settings::LoadViewChoices("Graphical Output"), "pressure=0 grid=1");
    EXPECT_EQ(Settings::LoadViewChoices("Other"), "");
    EXPECT_EQ(Settings::LoadCrashNoticed(), "");
    ASSERT_TRUE(Settings::SaveCrashNoticed("12:34"));
    EXPECT_EQ(Settings::LoadCrashNoticed(), "12:34");
}

TEST_F(TempConfig, WebAddressesComeOnlyFromTheSettings)
{
    // Each of the six addresses is empty until saved, and the no-address text names the address it
    // is about.
    for (WebAddress a :
         {WebAddress::MakerHome, WebAddress::ProgramHome, WebAddress::TechSupport,
          WebAddress::ProductPage, WebAddress::CheckForUpdates, WebAddress::SupportMail})
    {
        EXPECT_EQ(Settings::LoadWebAddress(a), "") << WebAddressName(a); // none built in
        EXPECT_NE(NoAddressText(a).find(WebAddressName(a)), std::string::npos);
    }
    // Surrounding spaces and the newline are trimmed when the address is saved or loaded.
    ASSERT_TRUE(Settings::SaveWebAddress(WebAddress::TechSupport, "  https://help.example/x \n"));
    EXPECT_EQ(Settings::LoadWebAddress(WebAddress::TechSupport), "https://help.example/x");
    EXPECT_EQ(Settings::LoadWebAddress(WebAddress::MakerHome), "");
}

TEST(WebCommands, OnlyPlainAddressesOfTheirKindAreOpened)
{
    struct Case
    {
        const char* stored;
        const char* page; // "" none
        const char* mail; // "" none
    };
    // A page must be http or https in either case, with a host and no space, quote, backtick,
    // newline or leading dash. A mail address needs one @, a non-empty name, a dotted domain that
    // does not start or end with a dot, no query and no mailto prefix, and is returned as mailto:.
    const Case cases[] = {
        {"https://xeb.example/", "https://xeb.example/", ""},
        {"HTTP://xeb.example/a?b=1&c=2", "HTTP://xeb.example/a?b=1&c=2", ""},
        {"support@xeb.example", "", "mailto:support@xeb.example"},
        {"", "", ""},
        {"file:///etc/passwd", "", ""},
        {"javascript:alert(1)", "", ""},
        {"https:///nohost", "", ""},
        {"https://x.example/ ; rm -rf ~", "", ""},
        {"https://x.example/\"$(id)\"", "", ""},
        {"https://x.example/`id`", "", ""},
        {"https://x.example/\nX-Header: y", "", ""},
        {"-e https://x.example", "", ""},
        {"a@b.example?subject=x&body=y", "", ""},
        {"a@b@c.example", "", ""},
        {"@b.example", "", ""},
        {"a@example", "", ""},
        {"a@.example.", "", ""},
        {"a b@c.example", "", ""},
        {"mailto:a@b.example", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PageUrl(c.stored).value_or(""), c.page) << c.stored;
        EXPECT_EQ(MailUrl(c.stored).value_or(""), c.mail) << c.stored;
    }
    // WebCommandUrl chooses the rule by the address's kind, so a mail address saved as the maker's
    // home page opens nothing.
    EXPECT_EQ(WebCommandUrl(WebAddress::SupportMail, "a@b.example").value_or(""),
              "mailto:a@b.example");
    EXPECT_FALSE(WebCommandUrl(WebAddress::MakerHome, "a@b.example"));
}

TEST(HelpManual, EveryPageOfTheBookInItsOrderOnItsOwnSheets)
{
    const fs::path dir = fs::temp_directory_path() / ("xeb-manual-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The project lists pages under [FILES]: the line starting with ';' is skipped, and the
    // section ends at the next bracket line, so c.html is not a page.
    std::ofstream(dir / "xeb.hhp") << "[OPTIONS]\nTitle=X\n\n[FILES]\nb.html\n; a note\na.htm\n"
                                      "pic.png\n\n[INFOTYPES]\nc.html\n";
    std::ofstream(dir / "a.htm") << "<html><head><title>A</title></head><BODY class=\"x\">"
                                    "<h1>Page A</h1></BODY></html>";
    // This page has no body tags, so its whole text must be taken as its body.
    std::ofstream(dir / "b.html") << "<h1>Page B</h1> no body tags";
    // HelpProjectPages keeps pic.png, which is not a page, so only ManualHtml can decide what to
    // do with it.
    EXPECT_EQ(HelpProjectPages("[FILES]\nb.html\n; a note\na.htm\npic.png\n[X]\nc.html\n"),
              (std::vector<std::string>{"b.html", "a.htm", "pic.png"}));
    std::string error;
    const std::string html = ManualHtml(dir.string(), error);
    ASSERT_FALSE(html.empty()) << error;
    const auto b = html.find("Page B"), a = html.find("Page A");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(b, a);                                     // the project's order
    EXPECT_EQ(html.find("<title>A"), std::string::npos); // only the bodies
    // Each page starts on its own printed sheet through a page break.
    EXPECT_NE(html.find("page-break-before:always"), std::string::npos);
    // A page the project names but the folder lacks: no manual, and why.
    fs::remove(dir / "a.htm");
    // Once a listed page is missing, ManualHtml returns empty and names the missing page in the
    // error.
    EXPECT_TRUE(ManualHtml(dir.string(), error).empty());
    EXPECT_NE(error.find("a.htm"), std::string::npos);
    // A folder with no project in it also gives an empty manual.
    EXPECT_TRUE(ManualHtml((dir / "none").string(), error).empty());
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(HelpManual, LinksLeaveTheirTextOnPaper)
{
    struct Case
    {
        const char* html;
        const char* printed;
    };
    for (const Case c : {
             // Only tags named exactly "a", in any case and with any spacing, are removed and
             // their text kept; abbr and address keep their tags, and an unclosed "<a" is left as
             // written.
             Case{"See <a href=\"units.html\">Units</a>.", "See Units."},
             Case{"<A NAME=top></A><h1>T</h1>", "<h1>T</h1>"}, Case{"<a\nhref='x'>x</a >", "x"},
             Case{"<abbr>kN</abbr> <address>a</address> <b>b</b>",
                  "<abbr>kN</abbr> <address>a</address> <b>b</b>"},
             Case{"1 < 2 and <a href=x", "1 < 2 and <a href=x"}, // no tag: kept as it is
         })
        EXPECT_EQ(WithoutLinks(c.html), c.printed) << c.html;
}

TEST(HelpManual, TheProgramsBookHasTheTutorial)
{
    // Needs XEB_SOURCE_DIR in the environment to find the program's own help book.
    const char* src = std::getenv("XEB_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    const fs::path book = fs::path(src) / "app" / "help";
    std::string error;
    const std::string html = ManualHtml(book.string(), error);
    ASSERT_FALSE(html.empty()) << error;
    EXPECT_NE(html.find("Tutorial: your first model"), std::string::npos);
    EXPECT_TRUE(fs::exists(book / kTutorialsPage));
    // Printed without links (their underlines cover the text on paper).
    EXPECT_EQ(html.find("<a "), std::string::npos);
    EXPECT_EQ(html.find("</a>"), std::string::npos);
}

// Only a report the crash writer could have written is told of: a file planted in its place
// (a link, a file others may write, a shared folder, a file of another user) is not.
TEST(CrashNotice, AReportTheCrashWriterDidNotWriteIsNotTold)
{
    const fs::path base = fs::temp_directory_path() / ("xeb-planted-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const struct
    {
        const char* what;
        std::function<void(const fs::path& dir, const fs::path& report)> plant;
        bool told;
    } cases[] = {
        {"the writer's own report", [](const fs::path&, const fs::path&) {}, true},
        {"a link to a report elsewhere",
         [](const fs::path& dir, const fs::path& report)
         {
             fs::rename(report, dir / "elsewhere");
             fs::create_symlink(dir / "elsewhere", report);
         },
         false},
        {"a report others may write",
         [](const fs::path&, const fs::path& report)
         { fs::permissions(report, fs::perms::others_write, fs::perm_options::add); },
         false},
        {"a folder others may write",
         [](const fs::path& dir, const fs::path&)
         { fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit); },
         false},
        {"a folder that is a link",
         [](const fs::path& dir, const fs::path&)
         {
             fs::rename(dir, dir.string() + "-real");
             fs::create_directory_symlink(dir.string() + "-real", dir);
         },
         false},
        {"a report of another user",
         [](const fs::path&, const fs::path& report)
         {
             // Only root can change a file's owner; for others this case plants nothing, so the
             // report is still told.
             if (::geteuid() == 0) EXPECT_EQ(::chown(report.c_str(), 12345, 12345), 0);
         },
         ::geteuid() != 0},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // Each case gets its own numbered folder, so renames and links made by one case cannot
        // affect the next.
        const fs::path dir = base / std::to_string(++n) / "Diagnostics";
        fs::create_directories(dir);
        // owner_all alone leaves the folder private, matching what the crash writer makes.
        fs::permissions(dir, fs::perms::owner_all);
        const fs::path report = dir / "1.0.0.0_xeb.dmp";
        {
            std::ofstream(report) << "Crash report\n";
        }
        // Readable and writable by its owner only, which is the baseline every plant departs from.
        fs::permissions(report, fs::perms::owner_read | fs::perms::owner_write);
        c.plant(dir, report);
        EXPECT_EQ(!CrashReportStamp(report.string()).empty(), c.told) << c.what;
    }
    std::error_code ec;
    fs::remove_all(base, ec);
}

TEST(CrashNotice, ANewReportIsToldOnceAndAMissingOneNever)
{
    const fs::path dir = fs::temp_directory_path() / ("xeb-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all); // private, as the crash writer makes it
    const fs::path report = dir / "1.0.0.0_xeb.dmp";
    // With no report, or no path at all, the stamp is empty and no notice is due.
    EXPECT_EQ(CrashReportStamp(report.string()), "");
    EXPECT_EQ(CrashReportStamp(""), "");
    EXPECT_FALSE(CrashNoticeDue("", ""));
    std::ofstream(report) << "Crash report\n";
    const std::string first = CrashReportStamp(report.string());
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(CrashNoticeDue(first, ""));
    // A notice is due only when the stamp differs from the one saved after the last notice.
    EXPECT_FALSE(CrashNoticeDue(first, first)); // told already
    // A later crash writes the report again: a new stamp, told again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(report) << "Crash report\nSignal: 11\n";
    const std::string second = CrashReportStamp(report.string());
    EXPECT_NE(second, first);
    EXPECT_TRUE(CrashNoticeDue(second, first));
    // The notice text names the folder that holds the report.
    EXPECT_NE(CrashNoticeText(dir.string()).find(dir.string()), std::string::npos);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

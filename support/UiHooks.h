#pragma once
#include <functional>
#include <string>

namespace Zarn
{
enum class MessageKind
{
    Error, // an error box with one OK button
    YesNoQuestion
};

enum class MessageAnswer
{
    Ok,
    Yes,
    No
};

// What the library shows on screen goes through this table. The desktop fills it in at
// start-up; the defaults are headless: boxes go to standard error and answer OK/No, the
// console is standard output, a folder is opened with xdg-open.
struct UiHooks
{
    std::function<MessageAnswer(const std::string& caption, const std::string& text,
                                MessageKind kind)>
        messageBox;
    std::function<bool()> consoleOpen; // true when a console exists
    std::function<void()> consoleClose;
    std::function<void(const std::string& text)> consoleWrite; // writes the text as it is
    std::function<bool(const std::string& folder)> openFolder;
};

// Replaces the hooks; an empty member keeps its headless default.
void SetUiHooks(const UiHooks& hooks);
// Puts every headless default back.
void ResetUiHooks();
const UiHooks& GetUiHooks();

// The headless defaults, for a desktop hook that wants to fall back on them.
MessageAnswer HeadlessMessageBox(const std::string& caption, const std::string& text,
                                 MessageKind kind);
bool HeadlessOpenFolder(const std::string& folder);

// The global run mode of the program: 1 interactive, 3 batch test, 4 automation.
// In modes 3 and 4 no message box hook is ever called; the text goes to standard error.
enum RunMode
{
    RUNMODE_INTERACTIVE = 1,
    RUNMODE_BATCH = 3,
    RUNMODE_AUTOMATION = 4
};
void SetRunMode(int runMode);
int GetRunMode();

// Shows a message through the hook, or on standard error when the run mode forbids boxes.
MessageAnswer ShowMessage(const std::string& caption, const std::string& text, MessageKind kind);
} // namespace Zarn

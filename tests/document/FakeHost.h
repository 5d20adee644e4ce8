#pragma once
// A desktop for document tests: records every call as a line of text and
// answers message boxes from a script.

#include "document/DocumentHost.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

struct FakeHost : Xeb::IDocumentHost
{
    std::vector<std::string> calls;              // every call, in order
    std::vector<std::string> messages;           // the texts of shown and logged messages
    std::deque<Xeb::MessageAnswer> answers;      // answers to shown messages (default: Ok/Yes)
    std::vector<Xeb::MessageAnswer> defaults;    // the default answer of each shown message
    std::optional<Xeb::CNewModelAnswers> wizard; // nothing: the wizard is cancelled
    int wizardRuns = 0;

    Xeb::MessageAnswer ShowMessage(const std::string& text, Xeb::MessageButtons buttons,
                                   Xeb::MessageIcon, Xeb::MessageAnswer defaultAnswer) override
    {
        calls.push_back("show: " + text);
        messages.push_back(text);
        defaults.push_back(defaultAnswer);
        if (!answers.empty())
        {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Xeb::MessageButtons::YesNo ? Xeb::MessageAnswer::Yes
                                                     : Xeb::MessageAnswer::Ok;
    }
    void LogMessage(const std::string& text) override
    {
        calls.push_back("log: " + text);
        messages.push_back(text);
    }
    void UpdateAllViewsAndPanes(const void*, long hint, const void*) override
    {
        calls.push_back("hint " + std::to_string(hint));
    }
    void RefreshInputExplorerItem(int code) override
    {
        calls.push_back("input item " + std::to_string(code));
    }
    void RefreshOutputExplorer(int code) override
    {
        calls.push_back("output item " + std::to_string(code));
    }
    void ClosePropertyPanes() override { calls.push_back("close panes"); }
    void RefreshMainWindow() override { calls.push_back("refresh main window"); }
    std::vector<std::string> statuses; // the notes for the status bar
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void UpdateViewTitles(const std::string& name) override
    {
        calls.push_back("view titles " + name);
    }
    void SetDocumentTitle(const std::string& title) override { calls.push_back("title " + title); }
    void DocumentPathChanged(const std::string& path) override { calls.push_back("path " + path); }
    void ModifiedChanged(bool m) override { calls.push_back(m ? "modified" : "not modified"); }
    void LogUsageEvent(const std::string& name) override { calls.push_back("event " + name); }
    std::optional<Xeb::CNewModelAnswers> RunNewModelWizard(Vexal::Data::CUnit&) override
    {
        ++wizardRuns;
        calls.push_back("wizard");
        return wizard;
    }

    // The calls that start with prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

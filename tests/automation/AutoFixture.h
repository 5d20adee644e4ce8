#pragma once
// A headless host with one automation object on a new document.

#include "app/automation/AutoHost.h"
#include "app/automation/XebAuto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace XebAutoTest
{

inline ::testing::AssertionResult Ok(const Xeb::AutoResult& r)
{
    if (r.code == Xeb::AutoResult::Ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "refused: " << r.reason;
}

inline ::testing::AssertionResult Refused(const Xeb::AutoResult& r)
{
    if (r.code == Xeb::AutoResult::Fail && !r.reason.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not refused with a reason";
}

// A folder of its own for files a test writes, removed afterwards.
class TempDir
{
public:
    TempDir()
    {
        m_path = std::filesystem::temp_directory_path() /
                 ("xeb_auto_" + std::to_string(::getpid()) + "_" + std::to_string(s_next++));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
    static inline int s_next = 0;
};

class AutoFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Ok(auto_.New("model"))); }
    Vexal::Data::XebData& Model() { return host.Find(auto_.Document())->Model(); }
    // A pile entered by node: one section (width 1 m, EI 1e9 N m2) and nodes
    // at the given levels in metres.
    void NodePile(std::initializer_list<double> levelsM)
    {
        auto& m = Model();
        m.m_vSections.emplace_back("pile", 1.0, 1e9, 0);
        m.m_General.m_nInputByNode = 1;
        for (double l : levelsM)
        {
            Vexal::Data::RuzXebPile p;
            p.SetSection(1);
            p.SetLevel(l);
            p.SetWidth(1.0);
            p.SetEI(1e9);
            m.m_vNodes.push_back(p);
        }
    }

    Xeb::CHeadlessAutomationHost host;
    Xeb::CXebAuto auto_{host};
};

} // namespace XebAutoTest

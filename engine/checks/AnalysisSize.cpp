#include "engine/checks/AnalysisSize.h"

#include "model/XebData.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>

#include <sys/resource.h>
#include <unistd.h>

namespace Vexal::Engine
{

namespace
{

// Bytes of the run's own data per node: stiffness bands, factors, p-y curves, iterates.
constexpr double kWorkingBytesPerNode = 2048;
// Bytes per node result beside the record itself: its share of the containers and of the
// saved model while it is written (a 2,000-node pile of 1,000 increments, analysed and
// saved by xeb-batch, peaked at about 1 KB per node result).
constexpr double kSavingBytesPerNodeResult = 512;

std::string Count(double v)
{
    char buf[64];
    const auto r = v < 1e7
                       ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v))
                       : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 1);
    return std::string(buf, r.ptr);
}

// "12.8 GB", "512 MB": one decimal, whatever the locale.
std::string Bytes(double b)
{
    const char* unit = "MB";
    double v = b / (1024.0 * 1024.0);
    if (v >= 1024.0)
    {
        v /= 1024.0;
        unit = "GB";
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr) + " " + unit;
}

// A field of /proc/meminfo in bytes; -1 when not there.
double MemInfo(const std::string& field)
{
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
        const char* p = line.c_str() + field.size() + 1;
        while (*p == ' ')
            ++p;
        long long kb = 0;
        const auto r = std::from_chars(p, line.c_str() + line.size(), kb);
        if (r.ec != std::errc()) return -1;
        return static_cast<double>(kb) * 1024.0;
    }
    return -1;
}

// The address space this process uses now.
double AddressSpaceInUse()
{
    std::ifstream in("/proc/self/statm");
    long long pages = 0;
    if (!(in >> pages)) return 0;
    return static_cast<double>(pages) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

} // namespace

AnalysisEstimate EstimateAnalysis(const Data::XebData& model)
{
    const double nodes = static_cast<double>(model.m_vNodes.size());
    const double increments = std::max(0, model.m_General.m_nIncrements.Value());
    const double iterations = std::max(1, model.m_Converge.m_nMaxIterations.Value());
    const bool pushover = model.m_General.GetAnalysisType() != Data::AnalysisType::Standard;
    const double points = pushover ? std::max<double>(1, model.m_vPushoverData.size()) : 1;
    // A standard run keeps a result per increment; a pushover the last result of each
    // point beside the increments of the trial that runs.
    const double results = increments + (pushover ? points : 0);
    const double perNode = sizeof(Data::RuzXebNodeResult) + kSavingBytesPerNodeResult;
    // The p-y adjustments are held once per run, shared by its results: once for a
    // standard run, once per kept point and the running trial for a pushover.
    const double adjustmentLists = pushover ? points + 1 : 1;
    AnalysisEstimate e;
    e.bytes = results * nodes * perNode +
              adjustmentLists * nodes * sizeof(Data::RuzXebPYAdjustmentData) +
              nodes * kWorkingBytesPerNode;
    e.work = nodes * increments * iterations * points;
    return e;
}

AnalysisCapacity MachineCapacity()
{
    AnalysisCapacity c;
    c.work = kMaxAnalysisWork;
    double bytes = std::numeric_limits<double>::infinity();
    if (const double available = MemInfo("MemAvailable"); available >= 0) bytes = available;
    struct rlimit limit
    {
    };
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min(bytes,
                         std::max(0.0, static_cast<double>(limit.rlim_cur) - AddressSpaceInUse()));
    c.bytes = bytes;
    return c;
}

std::vector<std::string> CheckAnalysisSize(const Data::XebData& model,
                                           const AnalysisCapacity& capacity)
{
    std::vector<std::string> lines;
    const AnalysisEstimate e = EstimateAnalysis(model);
    const std::string nodes = Count(static_cast<double>(model.m_vNodes.size()));
    const std::string increments = Count(std::max(0, model.m_General.m_nIncrements.Value()));
    if (e.bytes > capacity.bytes)
        lines.push_back("ERROR: The analysis needs about " + Bytes(e.bytes) + " for " + nodes +
                        " nodes and " + increments + " increments; the program can take about " +
                        Bytes(capacity.bytes) + " more on this machine");
    if (e.work > capacity.work)
        lines.push_back(
            "ERROR: The analysis may take up to " + Count(e.work) +
            " node iterations (nodes x increments x iterations" +
            std::string(model.m_General.GetAnalysisType() != Data::AnalysisType::Standard
                            ? " x pushover points"
                            : "") +
            "); the limit is " + Count(capacity.work));
    return lines;
}

} // namespace Vexal::Engine

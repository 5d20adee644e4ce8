#include "engine/checks/AnalysisSize.h"

#include "model/XebData.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace Vexal::Engine
{

namespace
{

// Bytes of the run's own data per node: stiffness bands, factors, p-y curves, iterates.
constexpr double kWorkingBytesPerNode = 2048;
// Bytes per stored node result while the analysed model is written: its share of the
// written text (a 2,000-node pile of 1,000 increments, analysed and saved by xeb-batch,
// peaked at about 1 KB per node result, the records included).
constexpr double kSavingBytesPerNodeResult = 512;
// Bytes of one message line of a result beside its string object (iteration lines, every
// figure written whole, are about 40 to 80 characters; the allocator rounds up).
constexpr double kLineBytes = 96;

std::string CountText(double v)
{
    return v < 1e7 ? Vexal::FileIO::FormatInt(static_cast<long long>(v))
                   : Vexal::FileIO::FormatScientific(v, 1);
}

// Two amounts of memory, "12.8 GB" and "3.1 GB" ("512 MB" below a GB), whatever the
// locale: one decimal, or as many more as it takes for amounts that differ to read as
// differing the way they do (either side of a GB, "1.0 GB" is no more than "1024.0 MB").
std::pair<std::string, std::string> BytesPair(double a, double b)
{
    constexpr double kMB = 1024.0 * 1024.0;
    // The amount in its unit and the unit's size in MB.
    const auto unitOf = [](double bytes)
    {
        const double mb = bytes / kMB;
        return mb >= 1024.0 ? std::pair<double, double>{mb / 1024.0, 1024.0}
                            : std::pair<double, double>{mb, 1.0};
    };
    const auto [x, xUnit] = unitOf(a);
    const auto [y, yUnit] = unitOf(b);
    const auto text = [](const std::string& figure, double unit)
    { return figure + (unit > 1.0 ? " GB" : " MB"); };
    // What a figure reads as, in MB.
    const auto shown = [](const std::string& figure, double unit)
    { return Vexal::FileIO::ParseDouble(figure).value_or(0.0) * unit; };
    std::string first, second;
    for (int decimals = 1; decimals <= 9; ++decimals)
    {
        first = Vexal::FileIO::FormatFixedNonZero(x, decimals, 2);
        second = Vexal::FileIO::FormatFixedNonZero(y, decimals, 2);
        const double p = shown(first, xUnit), q = shown(second, yUnit);
        if (a == b || (p != q && (p < q) == (a < b))) break;
    }
    return {text(first, xUnit), text(second, yUnit)};
}

// "for 3000 nodes and 1000 increments"; a pushover's results are its points, each from a
// trial of its increments.
std::string WhatIsHeld(const Data::XebData& model)
{
    const std::string nodes = CountText(static_cast<double>(model.m_vNodes.size()));
    const std::string increments = CountText(std::max(0, model.m_General.m_nIncrements.Value()));
    if (model.m_General.GetAnalysisType() == Data::AnalysisType::Standard)
        return nodes + " nodes and " + increments + " increments";
    return nodes + " nodes and " + CountText(static_cast<double>(model.m_vPushoverData.size())) +
           " pushover points (trials of " + increments + " increments)";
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
    const double restraints = static_cast<double>(model.m_vRestraints.size());
    const double increments = std::max(0, model.m_General.m_nIncrements.Value());
    const double iterations = std::max(1, model.m_Converge.m_nMaxIterations.Value());
    const bool pushover = model.m_General.GetAnalysisType() != Data::AnalysisType::Standard;
    const double points = pushover ? std::max<double>(1, model.m_vPushoverData.size()) : 1;
    // One result as it is held: the record, a node result per node, a force per restraint,
    // and an iteration line (its text and its figures) every 20 iterations, at the limit
    // and for the final pass, with the run's messages. The p-y adjustments, a record per
    // node, are held once per run and shared by its results.
    const double lines = iterations / 20.0 + 4.0;
    const double perResult =
        sizeof(Data::RuzXebResult) + nodes * sizeof(Data::RuzXebNodeResult) +
        restraints * sizeof(Data::RuzXebRestForce) +
        lines * (sizeof(std::string) + kLineBytes + sizeof(Data::RuzIterationFigures));
    // Results held at once. A standard run: one per increment. A pushover: the increments
    // of the trial that runs beside the last result of every point solved before it (they
    // move into the model as it ends).
    const double held = pushover ? increments + points : increments;
    const double stored = pushover ? points : increments;
    // Adjustment lists: the run's, or for a pushover the running trial's and, at most, one
    // per kept point.
    const double lists = pushover ? points + 1 : 1;
    // The run's peak, or the save's: the stored results and the text they are written as.
    const double results =
        std::max(held * perResult, stored * (perResult + nodes * kSavingBytesPerNodeResult)) +
        lists * nodes * sizeof(Data::RuzXebPYAdjustmentData);
    AnalysisEstimate e;
    e.bytes = results + nodes * kWorkingBytesPerNode;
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

std::string OutOfMemoryLine(const Data::XebData& model, const AnalysisCapacity& capacity)
{
    const auto [needed, room] = BytesPair(EstimateAnalysis(model).bytes, capacity.bytes);
    return "ERROR: The analysis ran out of memory: it needs more than the " + needed +
           " estimated for " + WhatIsHeld(model) + "; the program could take about " + room +
           " more on this machine. Nothing was kept of the run";
}

std::vector<std::string> CheckAnalysisSize(const Data::XebData& model,
                                           const AnalysisCapacity& capacity)
{
    std::vector<std::string> lines;
    const AnalysisEstimate e = EstimateAnalysis(model);
    if (e.bytes > capacity.bytes)
    {
        const auto [needed, room] = BytesPair(e.bytes, capacity.bytes);
        lines.push_back("ERROR: The analysis needs about " + needed + " for " + WhatIsHeld(model) +
                        "; the program can take about " + room + " more on this machine");
    }
    if (e.work > capacity.work)
        lines.push_back(
            "ERROR: The analysis may take up to " + CountText(e.work) +
            " node iterations (nodes x increments x iterations" +
            std::string(model.m_General.GetAnalysisType() != Data::AnalysisType::Standard
                            ? " x pushover points"
                            : "") +
            "); the limit is " + CountText(capacity.work));
    return lines;
}

} // namespace Vexal::Engine

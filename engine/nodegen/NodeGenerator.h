#pragma once
// Generates the analysis nodes of the pile from the model's levels.
//
// A node is placed at every fixed level (pile property levels, load, restraint and
// pushover levels); every soil stratum top lies midway between two nodes; further
// nodes keep neighbouring spacings within the spacing ratio, the count within the
// maximum number of nodes and every spacing within the maximum node spacing.
//
// Use: construct, then BuildSegments(), then DistributeNodes(), then WriteNodeLevels()
// (each only when the previous one succeeded), or GenerateNodes() for all of it.
// On any failure the model's node list is left as it was.

#include "engine/checks/Notifier.h"
#include "engine/nodegen/Segment.h"

#include <string>
#include <utility>
#include <vector>

namespace Vexal::Data
{
class XebData;
}

namespace Vexal::Engine
{

// Texts the generator shows.
namespace NodeGenText
{
inline constexpr const char* TooFewFixed = "Enter at least two fixed nodes!";
inline constexpr const char* SoilOutside =
    "Some soil nodes fall outside extreme fixed nodes! Please "
    "enter soil nodes only between fixed nodes.";
inline constexpr const char* Coincident = "Concident soil node and fixed node!";
inline constexpr const char* TooManyNodes =
    "Total Number of Nodes is exceeding the user specified limit! Stopping Node Generation!";
inline constexpr const char* MaxSpacingTooMany =
    "The number of nodes generated exceeds the maximum nodes limit specified by the user. This "
    "happens due to maximum node spacing limit specified. Consider changing either of the above "
    "two limits.";
// The same two refusals where only the node count an analysis takes (kMaxAnalysisNodes),
// below the user's maximum, was passed: the user's limit is not what stopped it.
inline constexpr const char* TooManyNodesForAnalysis =
    "Total Number of Nodes is exceeding what an analysis takes! Stopping Node Generation!";
inline constexpr const char* MaxSpacingTooManyForAnalysis =
    "The number of nodes generated exceeds the number of nodes an analysis takes. This "
    "happens due to maximum node spacing limit specified. Consider a larger maximum node "
    "spacing.";
inline constexpr const char* NotHere = "Should not be here!";
} // namespace NodeGenText

// The levels the generator reads, as plain lists (top down where the model keeps them so).
struct NodeGenLevels
{
    std::vector<double> vPileLevels;      // pile property levels: head first, toe last
    std::vector<double> vLoadLevels;      // applied loads and soil displacements
    std::vector<double> vRestraintLevels; // restraints
    std::vector<std::pair<double, double>> vPushoverLevels; // (load level, displacement level)
    std::vector<double> vStratumTops; // top level of each soil stratum, top down
};

struct NodeGenSettings
{
    double dSpacingRatio = 1.5;   // r
    int nMaxNodes = 200;          // N_max (never more than an analysis takes, kMaxAnalysisNodes)
    double dMaxNodeSpacing = 1.5; // s_max; 0 or less: no limit
    // The user's length unit, for the figures of the messages: its label and its factor
    // from metres.
    std::string sLengthLabel = "m";
    double dLengthFactor = 1.0;
};

// A key level of the pile: soil (stratum top) or fixed.
struct KeyLevel
{
    double dLevel = 0.0;
    bool bSoil = false;
};

class CNodeGenerator
{
public:
    // On plain levels. Collects the fixed and soil levels (stratum tops that clash with a
    // fixed level are raised; see Levels()).
    CNodeGenerator(const NodeGenLevels& levels, const NodeGenSettings& settings,
                   INotifier* pNotifier);
    // On the model: levels and settings from its records; raised stratum tops are stored
    // back into the strata. A null notifier shows no message.
    CNodeGenerator(Data::XebData& model, INotifier* pNotifier);

    bool BuildSegments();
    bool DistributeNodes();
    // Emits the node levels (top down) into m_vNodeLevels and enforces the maximum node
    // spacing; false (and a message) when that would exceed the maximum number of nodes.
    bool ComputeNodeLevels();
    // ComputeNodeLevels, then replaces the model's nodes and renumbers everything that
    // refers to nodes. Needs the model constructor.
    bool WriteNodeLevels();

    // The levels after collection (stratum tops possibly raised).
    const NodeGenLevels& Levels() const { return m_levels; }
    // Text of the last failure, whether or not it was shown.
    const std::string& LastError() const { return m_sLastError; }
    // Text of the clash warning, empty without a clash.
    const std::string& ClashWarning() const { return m_sClashWarning; }

    // Adds one node to segment j and to the running total; false when the total then
    // exceeds the maximum number of nodes.
    bool AddNode(int j);
    bool AddNode(CSegment& segment);
    int FindSmallestSpacingSegment(bool bTypedOnly) const;
    int IndexOf(const CSegment& segment) const;
    const NodeSpacingLimits& Limits() const { return m_limits; }
    INotifier* Notifier() const { return m_bMessages ? m_pNotifier : nullptr; }

    // Subdivides every interval when the largest exceeds dMaxSpacing; false when the count
    // would then exceed nMaxNodes (levels unchanged; the count it would need in
    // *pNeeded when given). Levels are top down.
    static bool EnforceMaxNodeSpacing(std::vector<double>& vLevels, double dMaxSpacing,
                                      int nMaxNodes, double* pNeeded = nullptr);

    Data::XebData* m_pModel = nullptr;
    bool m_bMessages = false;
    int m_nNodeCount = 0;
    std::vector<double> m_vFixedLevels;       // as collected
    std::vector<double> m_vSortedFixedLevels; // ascending
    std::vector<double> m_vSoilLevels;        // as collected
    std::vector<double> m_vSortedSoilLevels;  // ascending
    std::vector<KeyLevel> m_vKeyLevels;       // ascending
    std::vector<CSegment> m_vSegments;        // bottom up
    std::vector<double> m_vNodeLevels;        // top down

private:
    void CollectFixedNodes();
    void AssignNodeNumbers();
    bool Fail(const std::string& text);
    // The limit on the count that was passed, as the messages name it: the user's maximum
    // (and the analysis's, when that is below it) when userPassed, else the analysis's.
    std::string LimitText(bool userPassed) const;
    void RecomputeAll();
    int GradeSegmentRun(int s, int c);
    void GradeTowardsSegment(int j, int c);
    void AdjustStartSpacing(int k, int c);
    void AdjustEndSpacing(int k, int c);
    bool GradedBoundFits(int k, double sref) const;
    void LimitGradedBelow(int k, double sref);
    bool UniformFits(int k) const;
    void SetUniformBelow(int k);
    void CopySpacingBackward(int j);
    void RecordGrowth();
    double A(int j) const { return m_vSegments[j].m_dGradedSpacing; }
    double B(int j) const { return m_vSegments[j].m_dUniformSpacing; }
    double L(int j) const { return m_vSegments[j].m_dLength; }
    int N(int j) const { return m_vSegments[j].m_nNodes; }
    int Type(int j) const { return m_vSegments[j].m_nType; }

    NodeGenLevels m_levels;
    NodeGenSettings m_settings;
    NodeSpacingLimits m_limits;
    INotifier* m_pNotifier = nullptr;
    std::string m_sLastError;
    std::string m_sClashWarning;
};

// Runs the whole generation on the model: construct, BuildSegments, DistributeNodes,
// WriteNodeLevels. True when the model received new nodes.
bool GenerateNodes(Data::XebData& model, INotifier* pNotifier, std::string* pError = nullptr);

// Where a model entered by level holds another node list than its levels give, one line each,
// levels in the model's length unit ("the toe level -6.000 m has no node"): the top or toe
// level without its node (or a node beyond them), a pile-property, load, restraint or
// pushover level on the pile without a node within 0.001, a load, restraint or pushover
// record that names another node than the one at its level, a stratum whose top node is not
// the first node at or below its top, a node of another section than the last pile level at
// or above it. Empty for a model entered by node or with fewer than two pile levels, and
// for the nodes the generator writes.
std::vector<std::string> NodeListDisagreements(const Data::XebData& model);

} // namespace Vexal::Engine

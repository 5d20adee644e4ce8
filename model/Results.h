#pragma once
// Results of an analysis: one record per load increment with its node
// results, restraint forces, message lines and layered-soil adjustments; and
// the API sand p-y coefficients of a node.

#include "platform/core/Entity.h"
#include "platform/core/Storage.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

// The results at one node for one increment: a flat record of values (one per node and
// increment, so held by the million in a long run); the storage names are fixed by the
// members' types.
class RuzXebNodeResult
{
public:
    // The level of a node result read from a file layout that held none.
    static constexpr double kLevelNotStored = 1.7976931348623157e308;

    // Text: version is the node-result layout number (1 to 4).
    void Read(FileIO::CDataFile& file, int layout);
    void Write(FileIO::CDataFile& file) const;

    // A node is stepped when |shear above - shear below + moment step| > 0.01.
    bool IsStepped() const;

    bool operator==(const RuzXebNodeResult& o) const;

    NamedValue<double, DIM_LENGTH, 433> m_dLevel;
    NamedValue<double, DIM_DISPLACEMENT, 455> m_dDeflection;
    NamedValue<double, DIM_MOMENT, 453> m_dMoment;
    NamedValue<double, DIM_FORCE, 460> m_dShearAbove;
    NamedValue<double, DIM_FORCE, 461> m_dShearBelow;
    NamedValue<double, DIM_PRESSURE, 457> m_dSoilPressure;
    NamedValue<double, DIM_NONE, 458> m_dMomentStep;
    NamedValue<double, DIM_ROTATION, 459> m_dRotation;
    NamedValue<int, DIM_NONE, 456> m_nState;
};

// The force and moment in one restraint.
class RuzXebRestForce : public Vexal::BaseEntity
{
public:
    RuzXebRestForce() : BaseEntity(0) {}
    RuzXebRestForce(const RuzXebRestForce&) = default;
    RuzXebRestForce& operator=(const RuzXebRestForce&) = default;
    ~RuzXebRestForce() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebRestForce>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    bool operator==(const RuzXebRestForce& o) const;

    StoredDouble m_dForce{0.0, StorageName(DIM_FORCE, 517)};
    StoredDouble m_dMoment{0.0, StorageName(DIM_MOMENT, 515)};
};

// The layered-soil adjustment of the p-y curve at one node: a flat record of values (one
// per node and run, held once by the run's results); the storage names are fixed by the
// members' types.
class RuzXebPYAdjustmentData
{
public:
    void Read(FileIO::CDataFile& file, int version);
    void Write(FileIO::CDataFile& file) const;

    bool operator==(const RuzXebPYAdjustmentData& o) const;

    NamedValue<bool, DIM_NONE, 402> m_bApplies{true};
    NamedValue<double, DIM_LENGTH, 510> m_dRealDepth{-1.0};
    NamedValue<double, DIM_LENGTH, 397> m_dAdditionalDepth{-1.0};
    NamedValue<double, DIM_STRESS, 511> m_dRealStress{-1.0};
    NamedValue<double, DIM_STRESS, 401> m_dAdjustedStress{-1.0};
    NamedValue<double, DIM_NONE, 470> m_dUnadjustedPu{-1.0};
    NamedValue<double, DIM_FORCE, 431> m_dIntegralPu{-1.0};
    NamedValue<double, DIM_NONE, 398> m_dAdjustedPu{-1.0};
    NamedValue<double, DIM_NONE, 399> m_dAdjustedPuBelow{-1.0};
    NamedValue<double, DIM_NONE, 400> m_dAdjustedPuAbove{-1.0};
};

// A list that the results of a run share until one of them changes it (copy on write):
// the p-y adjustments, the same for every increment of a run, are held once. Reads as a
// const vector; a change (or a reference that may change it) first gives this list its
// own copy.
template <class T> class CSharedList
{
public:
    CSharedList() = default;
    CSharedList(std::vector<T> values)
        : m_pValues(std::make_shared<const std::vector<T>>(std::move(values)))
    {
    }

    const std::vector<T>& Values() const { return m_pValues ? *m_pValues : Empty(); }
    operator const std::vector<T>&() const { return Values(); }
    std::size_t size() const { return Values().size(); }
    bool empty() const { return Values().empty(); }
    const T& operator[](std::size_t i) const { return Values()[i]; }
    const T& front() const { return Values().front(); }
    auto begin() const { return Values().begin(); }
    auto end() const { return Values().end(); }
    // Whether both lists hold the same values in one place.
    bool SharesWith(const CSharedList& o) const { return m_pValues == o.m_pValues; }

    T& operator[](std::size_t i) { return Own()[i]; }
    void push_back(const T& value) { Own().push_back(value); }
    void resize(std::size_t n) { Own().resize(n); }
    void clear() { m_pValues.reset(); }

    bool operator==(const CSharedList& o) const
    {
        return m_pValues == o.m_pValues || Values() == o.Values();
    }

private:
    static const std::vector<T>& Empty()
    {
        static const std::vector<T> empty;
        return empty;
    }
    std::vector<T>& Own()
    {
        if (!m_pValues || m_pValues.use_count() > 1)
            m_pValues = std::make_shared<const std::vector<T>>(Values());
        // The list is this one's alone now: changing it changes no other.
        return const_cast<std::vector<T>&>(*m_pValues);
    }

    std::shared_ptr<const std::vector<T>> m_pValues;
};

// Reads an iteration line "%d\t%f\t%d\t%f\t%f" as the C library would (blanks
// between fields, numbers read from the start of each field), independent of the
// locale. Returns how many fields were read, stopping at the first that fails.
int ScanIterationLine(std::string_view line, int& iteration, double& maxDisp, int& node,
                      double& dispError, double& pressureError);

// The text of an iteration line, as ScanIterationLine reads it back: the iteration, the
// largest incremental displacement in the displacement unit of the model, its node, the
// displacement error in mm and the pressure error in kPa, tab-separated. The figures keep
// their widths and decimals (7 and 2, 7 and 4, 7 and 2) and take as many more figures as
// they need to read back to the values they were written from, so that no save and no
// change of units loses one (the exponent form for the very large and the very small).
std::string FormatIterationLine(int iteration, double maxDisp, int node, double dispError,
                                double pressureError);
// The largest incremental displacement's field of an iteration line.
std::string FormatIterationDisplacement(double maxDisp);

// The figures of one line of an increment's iteration history, in stored units. The
// engine keeps them beside the line it writes; they are not part of the files.
struct RuzIterationFigures
{
    int iteration = 0;
    double maxIncrementalDisp = 0.0; // m, signed
    int node = 0;                    // 1-based
    double displacementError = 0.0;  // m
    double pressureError = 0.0;      // Pa
    int line = 0;                    // index of its message line

    bool operator==(const RuzIterationFigures&) const = default;
};

// The result of one load increment.
class RuzXebResult : public Vexal::BaseEntity
{
public:
    // The node-result layout this program writes.
    static constexpr int kNodeLayout = 4;

    RuzXebResult() : BaseEntity(0) {}
    RuzXebResult(const RuzXebResult&) = default;
    RuzXebResult& operator=(const RuzXebResult&) = default;
    // Results are large (a node result per node): they move, never copy, when the
    // result list grows.
    RuzXebResult(RuzXebResult&&) noexcept = default;
    RuzXebResult& operator=(RuzXebResult&&) noexcept = default;
    ~RuzXebResult() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebResult>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    // Both integers 0 and all four lists emptied.
    void Clear();

    bool operator==(const RuzXebResult& o) const;

    StoredInt m_nTermination{0, StorageName(DIM_NONE, 512)};
    StoredInt m_nReserved{0, StorageName(DIM_NONE, 513)};
    std::vector<RuzXebNodeResult> m_vNodeResults;
    std::vector<RuzXebRestForce> m_vRestForces;
    std::vector<std::string> m_vMessages;
    // The same for every increment of a run: held once, shared by the run's results.
    CSharedList<RuzXebPYAdjustmentData> m_vPYAdjustments;
    // The iteration figures of the run that made the result (empty for a result read
    // from a file: IterationFigures rebuilds them from the message lines).
    std::vector<RuzIterationFigures> m_vIterations;
    // False for a result read from a text layout that holds no node levels (node-result
    // layout 3 and below, of older results modules): its node results' levels are then
    // RuzXebNodeResult::kLevelNotStored. Not part of the files.
    bool m_bLevelsStored = true;

    // The iteration figures: those the engine kept, or those of the message lines that are
    // iteration lines, read in the units the engine writes them (the maximum incremental
    // displacement in the displacement unit of unitFactor, the displacement error in mm,
    // the pressure error in kPa).
    std::vector<RuzIterationFigures> IterationFigures(double displacementFactor) const;

    // The maximum incremental displacement is the one figure of an iteration line written
    // in the user's displacement unit. When that unit changes, each line's figure is
    // rewritten from the unit of fromFactor into that of toFactor, so that the lines stay
    // in the units the model states (and a saved file reads back right); the figures are
    // kept first, in stored units, so that converting back and forth loses nothing.
    void ConvertIterationLines(double fromFactor, double toFactor);

    // For an increment that completed (termination 0), the first of its node results and
    // restraint forces that is not finite, named ("node 1's deflection"); empty when every
    // one is finite or the increment did not complete. A completed run stores no such value,
    // so a file that holds one holds no sound result.
    std::string NonFiniteOfCompleted() const;

    // What stopped an increment, as the engine wrote it before its termination message:
    // the message lines between the last iteration line (or the start) and the last line,
    // joined by "; "; empty when there are none.
    std::string StopReason() const;
};

// API sand p-y coefficients of one node.
class RuzAPI21SandPYCoeffs
{
public:
    RuzAPI21SandPYCoeffs() = default;
    RuzAPI21SandPYCoeffs(const RuzAPI21SandPYCoeffs&) = default;
    RuzAPI21SandPYCoeffs& operator=(const RuzAPI21SandPYCoeffs&) = default;
    virtual ~RuzAPI21SandPYCoeffs() = default;

    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    bool operator==(const RuzAPI21SandPYCoeffs& o) const;

    StoredDouble m_dC1{0.0, StorageName(DIM_NONE, 405)};
    StoredDouble m_dC2{0.0, StorageName(DIM_NONE, 406)};
    StoredDouble m_dC3{0.0, StorageName(DIM_NONE, 407)};
    StoredDouble m_dUnitWeight{0.0, StorageName(DIM_UNIT_WEIGHT, 408)};
    StoredDouble m_dPus{0.0, StorageName(DIM_FORCE_PER_LENGTH, 413)};
    StoredDouble m_dPud{0.0, StorageName(DIM_FORCE_PER_LENGTH, 412)};
    StoredDouble m_dPu{0.0, StorageName(DIM_FORCE_PER_LENGTH, 411)};
    StoredDouble m_dA{0.0, StorageName(DIM_NONE, 404)};
    StoredDouble m_dK{0.0, StorageName(DIM_UNIT_WEIGHT, 410)};
    StoredDouble m_dH{0.0, StorageName(DIM_LENGTH, 409)};
};

} // namespace Vexal::Data

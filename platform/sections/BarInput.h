// Bar inputs: one line of bar definitions each (grammar in docs/sections.md), parsed into
// a definition, its geometry and one or more layers of bars.
#pragma once

#include "platform/sections/Bars.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

// Definitions of bar inputs.
constexpr int BarDefPoints = 1;
constexpr int BarDefLine = 2;
constexpr int BarDefArc = 3;
constexpr int BarDefCircle = 4;
constexpr int BarDefCircular = 9;
constexpr int BarDefPerimeter = 20;
constexpr int BarDefLinks = 23;

// Largest number of bars in one bundle.
constexpr int MaxBarsPerBundle = 4;
// Largest number of bundles of one layer, given as a count or made by a pitch along the
// layer: far more than any pile section holds, and few enough to generate at once.
constexpr int MaxBundlesPerLayer = 10000;
// Largest number of bundles of one section, over all its bar inputs and layers: two full
// layers.
constexpr int MaxBundlesPerSection = 2 * MaxBundlesPerLayer;

// Whether a bar group's counts are ones a data file may hold: no negative number of bundles
// and 1 to MaxBarsPerBundle bars in a bundle. Every reader of bar groups refuses the others.
inline bool BundleCountsValid(const CBarGroup& g)
{
    return g.NumBundles() >= 0 && g.NumInBundle() >= 1 && g.NumInBundle() <= MaxBarsPerBundle;
}

// One kind of bar of a layer: number of bundles (0 when not given), diameter, bars per bundle.
struct CBarKind
{
    int count = 0;
    double bar = 0.0;
    int perBundle = 1;
    int NumBundle() const { return count; }
    bool operator==(const CBarKind&) const = default;
};

// One layer of a bar input: its own bar kind (kind 0) and further kinds placed among it,
// alternately or one after the other; pitch, spacing to the next layer and extent.
class CBarInformation
{
public:
    // Bundles of the layer: all kinds together (true) or of kind 0 only (false).
    int NumBundle(bool total) const;
    double BarDiameter() const { return m_main.bar; }
    double Bar() const { return m_main.bar; }
    int NumInBundle() const { return m_main.perBundle; }
    double Pitch(bool) const { return m_dPitch; }
    double RowSpacing() const { return m_dRow; }
    std::pair<double, double> Extent() const { return m_extent; }
    bool AlternatelyPlaced() const { return m_bAlternate; }
    const std::vector<CBarKind>& SubBarInfo() const { return m_sub; }
    // Kind i: 0 the layer's own bars, i the i-th further kind.
    const CBarKind& Kind(int i) const { return i <= 0 ? m_main : m_sub.at(i - 1); }

    CBarKind& Main() { return m_main; }
    std::vector<CBarKind>& SubBars() { return m_sub; }
    void SetPitch(double p) { m_dPitch = p; }
    void SetRowSpacing(double s) { m_dRow = s; }
    void SetExtent(double a, double b) { m_extent = {a, b}; }
    void SetAlternate(bool b) { m_bAlternate = b; }

    bool operator==(const CBarInformation&) const = default;

private:
    CBarKind m_main;
    std::vector<CBarKind> m_sub;
    bool m_bAlternate = false;
    double m_dPitch = 0.0;
    double m_dRow = 0.0;
    std::pair<double, double> m_extent{0.0, 1.0};
};

class CBarInput
{
public:
    explicit CBarInput(std::string name = {}) : m_sName(std::move(name)) {}

    const std::string& Name() const { return m_sName; }
    void SetName(const std::string& s) { m_sName = s; }
    // Name of the bar grade (a rebar material or a code grade).
    const std::string& Grade() const { return m_sGrade; }
    void SetGrade(const std::string& s) { m_sGrade = s; }

    // Parses a line whose lengths are in the user's unit (divided by lengthFactor).
    static std::optional<CBarInput> Parse(const std::string& text, double lengthFactor = 1.0,
                                          std::string* error = nullptr);
    static bool IsDescriptionValid(const std::string& text, double lengthFactor = 1.0,
                                   std::string* error = nullptr);
    // Replaces definition, geometry and layers from a line; false (and nothing changed)
    // when the line is not valid. Name and grade are kept.
    bool SetDescription(const std::string& text, double lengthFactor = 1.0,
                        std::string* error = nullptr);
    // The canonical line, lengths multiplied by lengthFactor; empty when no definition.
    std::string Description(double lengthFactor = 1.0) const;

    // Definition (0 when none), geometry numbers in metres, layers.
    int RebarDefinition() const { return m_nDefn; }
    const std::vector<double>& Geometry() const { return m_geom; }
    const std::vector<CBarInformation>& GetLayers() const { return m_layers; }
    const CPreStress& PreStress() const { return m_preStress; }
    void SetPreStress(const CPreStress& p) { m_preStress = p; }

    // The 1-based layer number that a generated group's tag carries (its trailing digits);
    // 0 when the tag ends in no number.
    static int LayerIndex(const std::string& tag);

    // Text form: the name, the description line (in metres) and the grade name.
    // Read throws std::runtime_error when the stored line is not valid.
    void Read(FileIO::CDataFile& file, bool withName = true);
    void Write(FileIO::CDataFile& file, bool withName = true) const;

    bool operator==(const CBarInput&) const = default;

private:
    std::string m_sName;
    std::string m_sGrade;
    int m_nDefn = 0;
    std::vector<double> m_geom;
    std::vector<CBarInformation> m_layers;
    CPreStress m_preStress;
};

} // namespace Vexal::Data

#pragma once
// General data of a model: increments, soil model, node generation, pushover
// settings, layered-soil option and the design codes.

#include "model/Codes.h"
#include "model/Keywords.h"
#include "platform/core/Entity.h"
#include "platform/core/Storage.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

// The steel design code of a model: a code number and the user's Young's
// modulus of steel (used by code 0 only).
class SteelDesignCode
{
public:
    enum Code
    {
        UserDefined = 0,
        BS5950 = 1,
        EN1993 = 2,
        ASTM = 3,
        IS800_2007 = 4,
        IS800_1984 = 5,
        AS4100 = 6,
    };

    SteelDesignCode() = default;

    // Display name of the stored code ("BS 5950", ...).
    std::string GetName() const { return GetCodeName(m_nCode); }
    // Whether a number is one of the codes (UserDefined to AS4100).
    static bool IsCode(int code);
    // The codes in order, as the lists of the forms offer them.
    static std::vector<int> Codes();
    // Display name of a code; "Unknown" for any other number.
    static std::string GetCodeName(int code);
    // File keyword of a code ("BS5950", ...); "Unknown" for any other number.
    static std::string GetCodeKeyword(int code);
    // The code whose keyword or display name is the text exactly; code 2 also
    // accepts "EN_1993_1_1"; any other text gives 0.
    static int CodeFromText(const std::string& text);
    // The modulus in use: the user's for code 0, 2.05e11 for code 1, 2.1e11
    // for code 2, 2e11 otherwise.
    double GetE() const;

    void Read(FileIO::CDataFile& file, int version);
    void Write(FileIO::CDataFile& file) const;

    // NaN matches NaN.
    bool operator==(const SteelDesignCode& o) const;

    int m_nCode = BS5950;
    StoredDouble m_dE{2.05e11, StorageName(DIM_PRESSURE, 1700)};
};

class RuzXebGeneral : public Vexal::BaseEntity
{
public:
    RuzXebGeneral() : BaseEntity(0) {}
    RuzXebGeneral(const RuzXebGeneral&) = default;
    RuzXebGeneral& operator=(const RuzXebGeneral&) = default;
    ~RuzXebGeneral() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebGeneral>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    std::string GetConcreteCodeName() const { return m_sConcreteCode.Value(); }
    void SetConcreteCodeName(const std::string& s) { m_sConcreteCode = s; }
    // "Displacements" sets 1, "Loads" sets 0; any other text changes nothing.
    void SetPushoverCurveType(const std::string& text);
    void SetSteelCode(const SteelDesignCode& code) { m_SteelCode = code; }
    bool IsInputByNode() const { return GetPileInput() == PileInput::ByNode; }

    // The codes of the stored numbers below, typed.
    SoilModel GetSoilModel() const { return FromStored<SoilModel>(m_nSoilModel); }
    void SetSoilModel(SoilModel m) { m_nSoilModel = ToStored(m); }
    IncrementType GetIncrementType() const { return FromStored<IncrementType>(m_nIncrementType); }
    void SetIncrementType(IncrementType t) { m_nIncrementType = ToStored(t); }
    LoadCase GetLoadCase() const { return FromStored<LoadCase>(m_nLoadCase); }
    void SetLoadCase(LoadCase c) { m_nLoadCase = ToStored(c); }
    PushoverCurveType GetPushoverCurveType() const
    {
        return FromStored<PushoverCurveType>(m_nPushoverCurveType);
    }
    void SetPushoverCurveType(PushoverCurveType t) { m_nPushoverCurveType = ToStored(t); }
    PileInput GetPileInput() const { return FromStored<PileInput>(m_nInputByNode.Value()); }
    void SetPileInput(PileInput p) { m_nInputByNode = ToStored(p); }
    AnalysisType GetAnalysisType() const
    {
        return FromStored<AnalysisType>(m_nAnalysisType.Value());
    }
    void SetAnalysisType(AnalysisType t) { m_nAnalysisType = ToStored(t); }
    bool IsPushover() const { return GetAnalysisType() == AnalysisType::Pushover; }

    // Every field equal; NaN matches NaN.
    bool operator==(const RuzXebGeneral& o) const;

    // Stored numbers of codes (model/Codes.h); read them through the typed accessors.
    int m_nIncrementType = ToStored(IncrementType::LoadOnly);
    int m_nSoilModel = ToStored(SoilModel::ElasticPlastic);
    int m_nLoadCase = ToStored(LoadCase::Static);
    int m_nLegacySandMethod = 0; // only in text files of module version 2; never written
    int m_nPushoverCurveType = ToStored(PushoverCurveType::Displacements);
    bool m_bBendingAxis = true; // which section extent / stiffness element applies
    StoredInt m_nIncrements{1, StorageName(DIM_NONE, 465)};
    StoredDouble m_dFactorSoilE{0.8, StorageName(DIM_NONE, 421)};
    StoredInt m_nInputByNode{ToStored(PileInput::ByLevel), StorageName(DIM_NONE, 430)};
    StoredDouble m_dSpacingRatio{1.5, StorageName(DIM_NONE, 462)};
    StoredInt m_nMaxNodes{200, StorageName(DIM_NONE, 446)};
    StoredDouble m_dMaxNodeSpacing{1.5, StorageName(DIM_LENGTH, 447)};
    StoredInt m_nAnalysisType{ToStored(AnalysisType::Standard), StorageName(DIM_NONE, 403)};
    StoredDouble m_dPushoverTolerance{1e-6, StorageName(DIM_DISPLACEMENT, 502)};
    StoredDouble m_dInitialLoad1{1000.0, StorageName(DIM_FORCE, 485)};
    StoredDouble m_dInitialLoad2{-1000.0, StorageName(DIM_FORCE, 501)};
    StoredDouble m_dReservedFactor{1.0, StorageName(DIM_NONE, 480)};
    StoredBool m_bLayeredSoil{false, StorageName(DIM_NONE, 508)};
    StoredString m_sConcreteCode{"", StorageName(416)};
    SteelDesignCode m_SteelCode;
};

} // namespace Vexal::Data

/*
 * Implements the steel design code and the general data record, and how both are written to and
 * read from a data file. Steel codes come from a fixed table whose index is the code number.
 * RuzXebGeneral::Write emits its fields in one fixed order, as keywords under named members in
 * JSON and as plain numbers or text otherwise. Read mirrors that order: JSON looks members up by
 * name, while the text path reads fields in sequence and gates each one by module version. The
 * steel code is written nested inside the general object.
 */
#include "model/General.h"

#include "model/Keywords.h"
#include "model/RecordHelpers.h"
#include "platform/core/DataFile.h"

#include <array>

namespace Vexal::Data
{

using detail::Same;

namespace
{
// The order of kSteelCodes must match the Code enum: entry i is code UserDefined + i, so entry 1
// is BS5950.
struct SteelCodeName
{
    const char* display;
    const char* keyword;
};
constexpr std::array<SteelCodeName, 7> kSteelCodes = {{
    {"User defined", "USER_DEFINED"},
    {"BS 5950", "BS5950"},
    {"EN 1993-1-1:2005", "EN_1993-1-1"},
    {"ASTM", "ASTM_CODE"},
    {"IS 800:2007", "IS800_2007"},
    {"IS 800:1984", "IS800_1984"},
    {"AS 4100:1998", "AS4100_1998"},
}};

// Ids of the JSON member names that RegisterFileVocabulary registers, for example 428 as
// "GeneralData" and 415 as "BendingAxis".
constexpr JsonNameID kIdSteelCode = 1576;
constexpr JsonNameID kIdSteelKeyword = 135;
constexpr JsonNameID kIdGeneral = 428;
constexpr JsonNameID kIdIncrementType = 429;
constexpr JsonNameID kIdSoilModel = 537;
constexpr JsonNameID kIdLoadCase = 434;
constexpr JsonNameID kIdBendingAxis = 415;
constexpr JsonNameID kIdPushoverCurve = 503;
} // namespace

bool SteelDesignCode::IsCode(int code)
{
    // Codes run from 0 to the table size minus one, so 6 is accepted and 7 or -1 are not.
    return code >= UserDefined && code < UserDefined + static_cast<int>(kSteelCodes.size());
}

std::vector<int> SteelDesignCode::Codes()
{
    std::vector<int> codes;
    for (size_t i = 0; i < kSteelCodes.size(); ++i)
        codes.push_back(UserDefined + static_cast<int>(i));
    return codes;
}

std::string SteelDesignCode::GetCodeName(int code)
{
    // The code is turned into a table index by subtracting UserDefined, which is 0. For example,
    // code 2 gives "EN 1993-1-1:2005".
    if (IsCode(code)) return kSteelCodes[static_cast<size_t>(code - UserDefined)].display;
    return "Unknown";
}

std::string SteelDesignCode::GetCodeKeyword(int code)
{
    if (IsCode(code)) return kSteelCodes[static_cast<size_t>(code - UserDefined)].keyword;
    return "Unknown";
}

int SteelDesignCode::CodeFromText(const std::string& text)
{
    // Because UserDefined is 0, the table index is the code itself, so "BS 5950" and "BS5950" both
    // give 1.
    for (size_t i = 0; i < kSteelCodes.size(); ++i)
        if (text == kSteelCodes[i].keyword || text == kSteelCodes[i].display)
            return static_cast<int>(i);
    // An alternate spelling of the EN 1993 keyword is also accepted. Anything else falls back to
    // UserDefined, which makes GetE use m_dE.
    if (text == "EN_1993_1_1") return EN1993;
    return UserDefined;
}

double SteelDesignCode::GetE() const
{
    // Only code 0 reads the stored modulus. Codes 3 to 6, and any other number, get 2e11.
    switch (m_nCode)
    {
    case UserDefined:
        return m_dE.Value();
    case BS5950:
        return 2.05e11;
    case EN1993:
        return 2.1e11;
    default:
        return 2e11;
    }
}

void SteelDesignCode::Write(FileIO::CDataFile& file) const
{
    // The keyword, not the number, is stored, so the file stays readable if codes are renumbered.
    file.WriteString(GetCodeKeyword(m_nCode), StorageName(kIdSteelKeyword));
    file.WriteDouble(m_dE);
}

void SteelDesignCode::Read(FileIO::CDataFile& file, int /*version*/)
{
    FileIO::ExpectedMembers expected(file);
    // Starting from the current code's keyword leaves m_nCode unchanged when ReadString reports
    // the member as not read. The version argument is ignored.
    std::string keyword = GetCodeKeyword(m_nCode);
    if (file.ReadString(keyword, StorageName(kIdSteelKeyword))) m_nCode = CodeFromText(keyword);
    file.ReadDouble(m_dE);
}

void RuzXebGeneral::SetPushoverCurveType(const std::string& text)
{
    // Matching is exact and case-sensitive, so "LOADS" or "loads" leave the type unchanged.
    if (text == "Displacements")
        SetPushoverCurveType(PushoverCurveType::Displacements);
    else if (text == "Loads")
        SetPushoverCurveType(PushoverCurveType::Loads);
}

bool SteelDesignCode::operator==(const SteelDesignCode& o) const
{
    // Same is used for the modulus so that doubles compare as the header describes.
    return m_nCode == o.m_nCode && Same(m_dE, o.m_dE);
}

bool RuzXebGeneral::operator==(const RuzXebGeneral& o) const
{
    // m_nLegacySandMethod is compared too, so a record read from a version 2 text file can differ
    // from an otherwise equal one even though Write never stores it.
    return m_nIncrementType == o.m_nIncrementType && m_nSoilModel == o.m_nSoilModel &&
           m_nLoadCase == o.m_nLoadCase && m_nLegacySandMethod == o.m_nLegacySandMethod &&
           m_nPushoverCurveType == o.m_nPushoverCurveType && m_bBendingAxis == o.m_bBendingAxis &&
           m_nIncrements == o.m_nIncrements && Same(m_dFactorSoilE, o.m_dFactorSoilE) &&
           m_nInputByNode == o.m_nInputByNode && Same(m_dSpacingRatio, o.m_dSpacingRatio) &&
           m_nMaxNodes == o.m_nMaxNodes && Same(m_dMaxNodeSpacing, o.m_dMaxNodeSpacing) &&
           m_nAnalysisType == o.m_nAnalysisType &&
           Same(m_dPushoverTolerance, o.m_dPushoverTolerance) &&
           Same(m_dInitialLoad1, o.m_dInitialLoad1) && Same(m_dInitialLoad2, o.m_dInitialLoad2) &&
           Same(m_dReservedFactor, o.m_dReservedFactor) && m_bLayeredSoil == o.m_bLayeredSoil &&
           m_sConcreteCode == o.m_sConcreteCode && m_SteelCode == o.m_SteelCode;
}

void RuzXebGeneral::Write(FileIO::CDataFile& file) const
{
    const bool json = file.IsJson();
    // The order of calls below must stay in step with both branches of Read. The text branch reads
    // positionally and has nothing else to keep it aligned.
    file.WriteObjectStart(StorageName(kIdGeneral));
    if (json)
        file.WriteString(IncrementTypeKeyword(m_nIncrementType), StorageName(kIdIncrementType));
    else
        file.WriteInt(m_nIncrementType);
    file.WriteInt(m_nIncrements);
    if (json)
        file.WriteString(SoilModelKeyword(m_nSoilModel), StorageName(kIdSoilModel));
    else
        file.WriteInt(m_nSoilModel);
    file.WriteDouble(m_dFactorSoilE);
    if (json)
        file.WriteString(LoadCaseKeyword(m_nLoadCase), StorageName(kIdLoadCase));
    else
        file.WriteInt(m_nLoadCase);
    // The bending axis goes out as 1 or 0. The JSON reader takes only 1 as true, while the text
    // reader takes any non-zero value.
    file.WriteInt(m_bBendingAxis ? 1 : 0, StorageName(kIdBendingAxis));
    file.WriteInt(m_nInputByNode);
    file.WriteDouble(m_dMaxNodeSpacing);
    file.WriteInt(m_nMaxNodes);
    file.WriteDouble(m_dSpacingRatio);
    file.WriteInt(m_nAnalysisType);
    file.WriteDouble(m_dPushoverTolerance);
    file.WriteDouble(m_dInitialLoad1);
    file.WriteDouble(m_dInitialLoad2);
    if (json)
        file.WriteString(PushoverCurveKeyword(m_nPushoverCurveType), StorageName(kIdPushoverCurve));
    else
        file.WriteString(PushoverCurveTypeText(m_nPushoverCurveType));
    file.WriteDouble(m_dReservedFactor);
    file.WriteBOOL(m_bLayeredSoil);
    file.WriteString(m_sConcreteCode);
    // The steel code gets its own named object, which the JSON branch of Read finds with
    // SelectCurrentObject.
    file.WriteObjectStart(StorageName(kIdSteelCode));
    m_SteelCode.Write(file);
    file.WriteObjectEnd(StorageName(kIdSteelCode));
    file.WriteObjectEnd(StorageName(kIdGeneral));
}

void RuzXebGeneral::Read(FileIO::CDataFile& file, int version)
{
    // JSON members are found by name, so this branch needs no version gates. A missing member
    // leaves its field as it was.
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        detail::ReadKeyword(file, StorageName(kIdIncrementType), m_nIncrementType,
                            IncrementTypeFromKeyword, IncrementTypeKeyword);
        file.ReadInt(m_nIncrements);
        detail::ReadKeyword(file, StorageName(kIdSoilModel), m_nSoilModel, SoilModelFromKeyword,
                            SoilModelKeyword);
        file.ReadDouble(m_dFactorSoilE);
        detail::ReadKeyword(file, StorageName(kIdLoadCase), m_nLoadCase, LoadCaseFromKeyword,
                            LoadCaseKeyword);
        // The current value is the default, and axis is overwritten only when the member is read;
        // a stored 2, for example, gives false.
        int axis = m_bBendingAxis ? 1 : 0;
        if (file.ReadInt(axis, StorageName(kIdBendingAxis))) m_bBendingAxis = axis == 1;
        file.ReadInt(m_nInputByNode);
        file.ReadDouble(m_dMaxNodeSpacing);
        file.ReadInt(m_nMaxNodes);
        file.ReadDouble(m_dSpacingRatio);
        file.ReadInt(m_nAnalysisType);
        file.ReadDouble(m_dPushoverTolerance);
        file.ReadDouble(m_dInitialLoad1);
        file.ReadDouble(m_dInitialLoad2);
        detail::ReadKeyword(file, StorageName(kIdPushoverCurve), m_nPushoverCurveType,
                            PushoverCurveFromKeyword, PushoverCurveKeyword);
        file.ReadDouble(m_dReservedFactor);
        file.ReadBOOL(m_bLayeredSoil);
        file.ReadString(m_sConcreteCode);
        // When no steel code object exists, m_SteelCode keeps whatever it held.
        if (file.SelectCurrentObject(StorageName(kIdSteelCode)))
        {
            m_SteelCode.Read(file, version);
            file.FinishCurrentObject();
        }
        return;
    }

    // In text versions below 7, the three doubles below are read with the legacy flag.
    const bool legacy = version < 7;
    file.ReadInt(m_nIncrementType);
    file.ReadInt(m_nIncrements);
    file.ReadInt(m_nSoilModel);
    file.ReadDouble(m_dFactorSoilE, legacy);
    int loadCase = 0;
    file.ReadInt(loadCase);
    // Any non-zero stored load case becomes 1, so a stored 3, for example, reads as cyclic.
    m_nLoadCase = loadCase != 0 ? 1 : 0;
    if (version == 2) file.ReadInt(m_nLegacySandMethod);
    // Versions 1 to 3 end here. They force the bending axis to true and layered soil to false, and
    // every later field keeps its previous value.
    if (version < 4)
    {
        m_bBendingAxis = true;
        m_bLayeredSoil = false;
        return;
    }
    int axis = 1;
    file.ReadInt(axis);
    m_bBendingAxis = axis != 0;
    file.ReadInt(m_nInputByNode);
    // Each later field exists only from a given version. For example, version 12 reads through the
    // pushover curve type, skips the reserved factor, and then returns at the check below.
    if (version > 4) file.ReadDouble(m_dMaxNodeSpacing, legacy);
    if (version > 5)
    {
        file.ReadInt(m_nMaxNodes);
        file.ReadDouble(m_dSpacingRatio, legacy);
    }
    if (version > 9) file.ReadInt(m_nAnalysisType);
    if (version > 10)
    {
        file.ReadDouble(m_dPushoverTolerance);
        file.ReadDouble(m_dInitialLoad1);
        file.ReadDouble(m_dInitialLoad2);
    }
    if (version > 11)
    {
        std::string s;
        file.ReadString(s);
        // Text other than "Loads", including empty text, gives 1 (displacements).
        m_nPushoverCurveType = PushoverCurveTypeFromText(s);
    }
    if (version > 12) file.ReadDouble(m_dReservedFactor);
    if (version < 14)
    {
        m_bLayeredSoil = false;
        return;
    }
    // The YES|Y and NO|N alternatives are passed as the text forms of true and false.
    file.ReadBOOL(m_bLayeredSoil, false, "YES|Y", "NO|N");
    // The design codes exist only from version 15. The steel code is read in sequence here rather
    // than being selected by name.
    if (version > 14)
    {
        file.ReadString(m_sConcreteCode);
        m_SteelCode.Read(file, version);
    }
}

} // namespace Vexal::Data

/*
 * Converts the stored numbers of enumerated fields to keyword text and back. Forward conversion
 * indexes a fixed table per field, and out-of-range numbers give "Unknown Type". Reverse
 * conversion compares against explicit strings and falls back to a fixed value for any other text.
 * Soil types go through the soil-type table lookups instead. The pushover curve also has a
 * separate mixed-case text form.
 */
#include "model/Keywords.h"

#include "model/Codes.h"
#include "model/SoilTypes.h"

#include <array>

namespace Vexal::Data
{

namespace
{
template <size_t N> std::string KeywordOf(const std::array<const char*, N>& table, int value)
{
    // Negative numbers and numbers at or past N give "Unknown Type"; with a 3-entry table, 3 fails
    // the test.
    if (value >= 0 && static_cast<size_t>(value) < N) return table[static_cast<size_t>(value)];
    return kUnknownTypeKeyword;
}

template <size_t N>
int ValueOf(const std::array<const char*, N>& table, const std::string& s, int fallBack)
{
    for (size_t i = 0; i < N; ++i)
        if (s == table[i]) return static_cast<int>(i);
    return fallBack;
}

// Each keyword's index is the stored number of its code, so "DISP_ONLY" is 1.
constexpr std::array<const char*, 3> kIncrementTypes = {"LOAD_ONLY", "DISP_ONLY", "LOAD_AND_DISP"};
constexpr std::array<const char*, 3> kSoilModels = {"ELASTIC_PLASTIC", "SPEC_PY", "GEN_PY"};
constexpr std::array<const char*, 2> kLoadCases = {"STATIC", "CYCLIC"};
constexpr std::array<const char*, 2> kPushoverCurves = {"LOADS", "DISPLACEMENTS"};
} // namespace

std::string SoilTypeKeyword(int type)
{
    const SoilTypeRow* row = FindSoilType(FromStored<SoilType>(type));
    return row ? row->keyword : kUnknownTypeKeyword;
}

int SoilTypeFromKeyword(const std::string& keyword)
{
    // "Unknown Type" is checked first so that it reads back as NotSet rather than falling through
    // to StrongRock.
    if (keyword == kUnknownTypeKeyword) return ToStored(SoilType::NotSet);
    const SoilTypeRow* row = FindSoilTypeByKeyword(keyword);
    return ToStored(row ? row->type : SoilType::StrongRock);
}

std::string IncrementTypeKeyword(int type)
{
    return KeywordOf(kIncrementTypes, type);
}
int IncrementTypeFromKeyword(const std::string& s)
{
    if (s == "LOAD_ONLY") return 0;
    if (s == "DISP_ONLY") return 1;
    // The fallback 2 also catches "LOAD_AND_DISP", so that keyword needs no comparison of its own.
    return 2;
}
std::string SoilModelKeyword(int model)
{
    return KeywordOf(kSoilModels, model);
}
int SoilModelFromKeyword(const std::string& s)
{
    if (s == "ELASTIC_PLASTIC") return 0;
    if (s == "SPEC_PY") return 1;
    return 2;
}
std::string LoadCaseKeyword(int loadCase)
{
    return KeywordOf(kLoadCases, loadCase);
}
int LoadCaseFromKeyword(const std::string& s)
{
    // Any text other than "STATIC", including empty text, gives 1.
    return s == "STATIC" ? 0 : 1;
}
std::string PushoverCurveKeyword(int type)
{
    return KeywordOf(kPushoverCurves, type);
}
int PushoverCurveFromKeyword(const std::string& s)
{
    return s == "LOADS" ? 0 : 1;
}

// Used by the text file. These texts differ in case from the JSON keywords.
std::string PushoverCurveTypeText(int type)
{
    if (type == ToStored(PushoverCurveType::Loads)) return "Loads";
    if (type == ToStored(PushoverCurveType::Displacements)) return "Displacements";
    return "";
}

int PushoverCurveTypeFromText(const std::string& s)
{
    if (s == "Loads") return 0;
    return 1;
}

} // namespace Vexal::Data

#pragma once
// Keyword texts of the enumerated fields as the JSON data file writes them,
// and the conversions back with each field's fall-back.

#include <string>

namespace Vexal::Data
{

// Soil types: 0 elastic-plastic, 1 soft clay, 2 stiff clay, 3 sand (Reese),
// 4 sand (API 21), 5 weak rock, 6 strong rock. Any other number (-1: not set)
// has the keyword "Unknown Type".
std::string SoilTypeKeyword(int type);
// "Unknown Type" reads back as -1 (a stratum whose type was never set); any
// other unknown keyword falls back to 6.
int SoilTypeFromKeyword(const std::string& keyword);

inline constexpr const char* kUnknownTypeKeyword = "Unknown Type";

std::string IncrementTypeKeyword(int type);         // LOAD_ONLY, DISP_ONLY, LOAD_AND_DISP
int IncrementTypeFromKeyword(const std::string& s); // any other text: 2
std::string SoilModelKeyword(int model);            // ELASTIC_PLASTIC, SPEC_PY, GEN_PY
int SoilModelFromKeyword(const std::string& s);     // any other text: 2
std::string LoadCaseKeyword(int loadCase);          // STATIC, CYCLIC
int LoadCaseFromKeyword(const std::string& s);      // any other text: 1
std::string PushoverCurveKeyword(int type);         // LOADS, DISPLACEMENTS
int PushoverCurveFromKeyword(const std::string& s); // any other text: 1

// The text form of the pushover curve type: "Loads" for 0, "Displacements"
// for 1, empty otherwise; and back: "Loads" gives 0, anything else 1.
std::string PushoverCurveTypeText(int type);
int PushoverCurveTypeFromText(const std::string& s);

} // namespace Vexal::Data

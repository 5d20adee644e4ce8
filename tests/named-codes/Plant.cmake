# cmake -DCASE=<planted|planted-comparison|planted-engine|planted-ordering|clean> -DWORK=<folder> -DCHECK=<CheckCodes.cmake>
#       -P Plant.cmake
#
# Writes a small tree below WORK holding one stored code tested by number (or, for
# "clean", none: a code tested by name, a row number, and the label's text inside a
# string, which the check must skip), then runs the named-code check on it. The trees
# are written at test time, so the source tree itself holds no code tested by number.

set(number 3)
file(REMOVE_RECURSE "${WORK}/${CASE}")
if(CASE STREQUAL "planted")
  file(WRITE "${WORK}/${CASE}/views/input/tables/SoilTable.cpp"
       "int OpenColumns(int type)\n{\n    switch (type)\n    {\n"
       "    case ${number}:\n        return 1;\n    default:\n        return 0;\n    }\n}\n")
elseif(CASE STREQUAL "planted-comparison")
  file(WRITE "${WORK}/${CASE}/app/core/Usage.cpp"
       "bool Drained(const Soil& s)\n{\n    return s.m_nDrained.Value() == ${number};\n}\n")
elseif(CASE STREQUAL "planted-engine")
  file(WRITE "${WORK}/${CASE}/engine/AnalysisRun.cpp"
       "bool Singular(const Result& r)\n{\n"
       "    return r.m_nTermination.Value() == ${number};\n}\n")
elseif(CASE STREQUAL "planted-ordering")
  file(WRITE "${WORK}/${CASE}/engine/SoilSprings.cpp"
       "bool Rock(int soilType, int row)\n{\n"
       "    if (row < 2) return false;\n"
       "    if (soilType <= 6)\n        return false;\n    return true;\n}\n")
elseif(CASE STREQUAL "clean")
  file(WRITE "${WORK}/${CASE}/views/input/tables/SoilTable.cpp"
       "int OpenColumns(SoilType type, int row)\n{\n"
       "    if (row == 1) return 2; // a row number, no code\n"
       "    switch (type)\n    {\n    case SoilType::SandReese:\n        return 1;\n"
       "    default:\n        return \"case ${number}:\" == nullptr;\n    }\n}\n"
       "int Depth(const Undo& u, std::array<int, ${number}> rows)\n{\n"
       "    if (u.m_nDepth > 0 && rows.size() < ${number}) return u.m_nDepth << 2;\n"
       "    return std::vector<int>{}.size() >= ${number} ? rows.front() : 0;\n}\n")
else()
  message(FATAL_ERROR "Plant: unknown case '${CASE}'")
endif()
set(ROOT "${WORK}/${CASE}")
include("${CHECK}")

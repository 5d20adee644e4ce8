#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

std::string ModelTable::UnitLabel(int dim) const
{
    return dim == 0 ? std::string() : Model().Units().Label(dim, true, false);
}

std::string ModelTable::CompoundLabel(int num, int den) const
{
    return "[" + Model().Units().Label(num) + "/" + Model().Units().Label(den) + "]";
}

void ModelTable::Heading(int col, const std::string& name, const std::string& unit)
{
    if (unit.empty())
        Header(1, 3, col, col, name);
    else
    {
        Header(1, 2, col, col, name);
        Header(3, 3, col, col, unit);
    }
}

int ModelTable::DefineNodeOrLevelField(const std::string& nodeName, const std::string& levelName,
                                       int levelWidth, int tooltipId)
{
    const int col = FieldCount() + 1;
    if (ByNode())
    {
        Heading(col, nodeName, "");
        return AddIntField(7, StateEditable, tooltipId);
    }
    Heading(col, levelName, UnitLabel(DIM_LENGTH));
    return AddDoubleField(levelWidth, 2, StateEditable, tooltipId);
}

int ModelTable::DefineDrainedField()
{
    m_drainedEntries = {"Drained", "Undrained"};
    const int col = FieldCount() + 1;
    Heading(col, Text(45680) + "\n", "");
    return AddComboField(10, StateEditable, m_drainedEntries, 0);
}

void ModelTable::RegenerateByLevel(int kind)
{
    if (ByNode()) return;
    if (kind == MoveStore || Model().m_vPileLevels.size() > 1) Doc().RegenerateNodes();
}

bool ModelTable::CheckNode(int field, bool show)
{
    if (!ByNode()) return true;
    const int node = GetIntFieldValue(field);
    if (node >= 1 && node <= NodeCount()) return true;
    if (show) Message("Node number out of range");
    return false;
}

} // namespace Xeb::Tables

#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

void ModelTable::Heading(int col, const std::string& name, Quantity quantity)
{
    Heading(col, name, Model().Units().Label(quantity, true));
    m_quantities[col] = quantity;
}

double ModelTable::FieldFactor(int field) const
{
    auto it = m_quantities.find(field);
    return it == m_quantities.end() ? 1.0 : Model().Units().Factor(it->second);
}

void ModelTable::Heading(int col, const std::string& name, const std::string& unit)
{
    m_quantities.erase(col);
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
    Heading(col, levelName, Quantity(DIM_LENGTH));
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
    if (kind == 0 || Model().m_vPileLevels.size() > 1) Doc().RegenerateNodes();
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

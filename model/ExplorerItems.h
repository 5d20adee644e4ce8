#pragma once
// The items of the input and output explorers in one table: each item's code, its title
// and, for an input item, the string-table id of its title. The input explorer, the
// output explorer and the report's output items read it.

#include "model/Codes.h"

#include <span>
#include <string>

namespace Vexal::Data
{

struct ExplorerItemRow
{
    ExplorerItem item;
    const char* title;
    int titleId; // string-table id of an input item's title; 0 for an output item
};

// Every item with a title: the input items (1 to 16), then the output items and groups
// (18 to 48), in the order of their codes. Codes 20 and 41 and the refresh requests have
// no row.
std::span<const ExplorerItemRow> ExplorerItemRows();
// The row of a code; null for a code with no title.
const ExplorerItemRow* FindExplorerItem(int code);
// The title of an item ("Soil Data", "Force vs Displacement"); empty for a code with none.
std::string ExplorerItemTitle(int code);

// The string-table id of an input item's title (ExplorerItem 1 to 16); 0 outside.
int GetModuleTitleId(int item);
// The title text of an input item ("Soil Data"); empty outside 1 to 16.
std::string GetModuleTitle(int item);

} // namespace Vexal::Data

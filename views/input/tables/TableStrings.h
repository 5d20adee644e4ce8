#pragma once
// The texts of the grid tables by string id (registered in the program's string table
// on first use).

#include <string>

namespace Xeb::Tables
{

// The text of a string id of the tables (after registering them all).
std::string Text(int id);

} // namespace Xeb::Tables

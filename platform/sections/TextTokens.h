// Tokenising and upper-casing helpers of the description grammars.
#pragma once

#include <string>
#include <vector>

namespace Vexal::Data
{
// Splits text at white space; each character of `singles` is a token of its own.
std::vector<std::string> SplitTokens(const std::string& text, const std::string& singles);
// ASCII upper case.
std::string ToUpper(std::string s);
} // namespace Vexal::Data

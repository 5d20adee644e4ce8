#pragma once
// The one composition of the texts that refuse a value a user typed into a table cell, a
// pane row or a dialog field: the field named as its heading shows it, with its unit,
// then what to enter.

#include <string>
#include <string_view>

namespace Xeb
{

// RefusalText("Unit weight", "[kN/m³]", "enter a number.") is
// "Unit weight [kN/m³]: enter a number.". Heading mark-up ("<sub>", "<sym>" and their
// closing tags) is dropped, line breaks and runs of blanks become one blank; an empty
// unit is left out.
std::string RefusalText(std::string_view name, std::string_view unit, std::string_view what);

// What a refusal asks for when the text is no number (or no whole number).
inline constexpr std::string_view kEnterANumber = "enter a number.";
inline constexpr std::string_view kEnterAWholeNumber = "enter a whole number.";

} // namespace Xeb

#pragma once
// Numbers in the edits of the forms: written and read without the locale.

#include "platform/core/Unit.h"

#include <optional>
#include <string>
#include <string_view>

namespace Xeb::Forms
{

// A double with up to 15 significant digits ("0.001", "-4000", "2.05e+11").
std::string FormatNumber(double value);
// A single-precision value with the digits it holds ("0.1").
std::string FormatSingle(float value);

// A value shown for reading in a pane or a form: six significant figures written out
// without an exponent ("0.0000393701", "205000000", "-19.5").
std::string FormatShown(double value);
// The value of an edit that was given FormatShown(shown): shown itself, every digit of
// it, while the text is still that (an edit the user left alone rounds nothing);
// otherwise the text's number, nothing when it is none.
std::optional<double> ParseShown(std::string_view text, double shown);
// The stored value behind a shown one (stored times factor): stored itself while shown
// is exactly what it showed, so that an unchanged item is not moved by the round trip
// through the user's unit; otherwise shown divided by factor.
double StoredFromShown(double shown, double stored, double factor);
std::string FormatInteger(int value);

// The whole text (blanks around it ignored) as a number; nothing when it is not one
// finite number.
std::optional<double> ParseNumber(std::string_view text);
std::optional<float> ParseSingle(std::string_view text);
std::optional<int> ParseInteger(std::string_view text);

// The message for an edit whose text is not a number: the field with the unit of its
// quantity ("Pile toe level [ft]: enter a number.").
std::string NotANumberMessage(const std::string& field, const Vexal::Data::CUnit& units,
                              Vexal::Data::Quantity quantity = {});

} // namespace Xeb::Forms

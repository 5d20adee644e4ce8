#include "views/input/forms/FormText.h"

#include "views/common/Refusal.h"

#include "platform/core/NumberText.h"

#include <cmath>

namespace Xeb::Forms
{

namespace
{
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}
} // namespace

std::string FormatNumber(double value)
{
    if (!std::isfinite(value)) return Vexal::FileIO::FormatDouble(value);
    return Vexal::FileIO::FormatSignificant(value, 15);
}

std::string FormatSingle(float value)
{
    return Vexal::FileIO::FormatFloat(value);
}

std::string FormatShown(double value)
{
    return Vexal::FileIO::FormatFigures(value, 6);
}

std::optional<double> ParseShown(std::string_view text, double shown)
{
    if (Trim(text) == FormatShown(shown)) return shown;
    return ParseNumber(text);
}

double StoredFromShown(double shown, double stored, double factor)
{
    return shown == stored * factor ? stored : shown / factor;
}

std::string FormatInteger(int value)
{
    return std::to_string(value);
}

std::optional<double> ParseNumber(std::string_view text)
{
    auto v = Vexal::FileIO::ParseDouble(Trim(text));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<float> ParseSingle(std::string_view text)
{
    auto v = ParseNumber(text);
    if (!v) return std::nullopt;
    const float f = static_cast<float>(*v);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<int> ParseInteger(std::string_view text)
{
    return Vexal::FileIO::ParseInt(Trim(text));
}

std::string NotANumberMessage(const std::string& field, const Vexal::Data::CUnit& units,
                              Vexal::Data::Quantity quantity)
{
    return RefusalText(field, units.Label(quantity, true), kEnterANumber);
}

} // namespace Xeb::Forms

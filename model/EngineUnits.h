#pragma once
// The unit changes between the stored model and the analysis engine (docs/engine.md
// has the table of every quantity at each stage).
//
// Stored values are SI: N, Pa, N/m³, N·m, N·m², m. ScopedInternalUnits scales the
// model for the engine: force-like values to the kilo scale (kN, kPa, kN/m³, kN·m)
// and displacements to millimetres; levels, widths and lengths stay in metres. The
// pile solver works in kN and m; it reads the sections' EI in stored N·m² and the
// moment-curvature tables in stored N·m and 1/m.
//
// The factors are exact decimal scalings. Keep the form of an expression when you
// name its factor (x * 1000 stays a product, not a division by 0.001), so that the
// results stay bit for bit the same.

namespace Vexal::Data::Units
{

// N → kN (Pa → kPa, N·m → kN·m, N·m² → kN·m², N/m → kN/m).
inline constexpr double kKiloPerUnit = 0.001;
// kN → N.
inline constexpr double kUnitsPerKilo = 1000.0;
// m → mm.
inline constexpr double kMillimetresPerMetre = 1000.0;
// mm → m.
inline constexpr double kMetresPerMillimetre = 0.001;

constexpr double ToKilo(double value)
{
    return value * kKiloPerUnit;
}
constexpr double FromKilo(double value)
{
    return value * kUnitsPerKilo;
}
constexpr double ToMillimetres(double metres)
{
    return metres * kMillimetresPerMetre;
}
constexpr double ToMetres(double millimetres)
{
    return millimetres * kMetresPerMillimetre;
}

} // namespace Vexal::Data::Units

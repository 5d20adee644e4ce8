#pragma once
// Physical dimensions of stored values. The numbers are part of the data files
// and of the automation interface: never renumber.

namespace Vexal
{

// Unscoped on purpose: a dimension passes wherever an int is expected
// (CUnit::Conversion(2), StorageName(DIM_LENGTH, 433)).
enum Dimension : int
{
    DIM_NONE = 0,                   // no unit (factors, coefficients, counts)
    DIM_FORCE = 1,                  // N
    DIM_LENGTH = 2,                 // m (levels, widths)
    DIM_TIME = 4,                   // s
    DIM_DISPLACEMENT = 6,           // m
    DIM_STRESS = 7,                 // Pa (stress, strength, modulus)
    DIM_ACCELERATION = 8,           // m/s2
    DIM_VELOCITY = 11,              // m/s
    DIM_ANGLE = 12,                 // stored in degrees
    DIM_STRAIN = 13,                // dimensionless strain (E50)
    DIM_MOMENT = 112,               // N.m
    DIM_PRESSURE = 113,             // Pa
    DIM_FORCE_PER_LENGTH = 115,     // N/m
    DIM_ROTATIONAL_STIFFNESS = 117, // N.m/rad
    DIM_BENDING_STIFFNESS = 119,    // N.m2
    DIM_BAR_POSITION = 121,         // m (positions of reinforcing bars)
    DIM_CURVATURE = 130,            // 1/m
    DIM_UNIT_WEIGHT = 134,          // N/m3
    DIM_ROTATION = 144,             // rad
    DIM_DAMPING = 174,              // damping coefficient of the convergence control (no unit)
    DIM_FRICTION_ANGLE = 201,       // degrees (soil friction angle shown in reports)
};

} // namespace Vexal

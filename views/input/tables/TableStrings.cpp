#include "views/input/tables/TableStrings.h"

#include "platform/core/StringTable.h"

namespace Xeb::Tables
{

namespace
{
const Vexal::StringTableEntry kStrings[] = {
    // Elastic-plastic soils.
    {35000, "Elastic-plastic soils"},
    {35001, "No."},
    {35002, "Top\nnode"},
    {35003, "E"},
    {35004, "Unit wt."},
    {35005, "Phi"},
    {35006, "Kq"},
    {35007, "Kc"},
    {35008, "c(top)"},
    {35009, "dc/dz"},
    {35011, "Top\nlevel"},
    {131, "Value of soil friction"},
    {45010, "The top node within this stratum"},
    {45011, "Young's modulus of stratum"},
    {45012, "Bulk unit weight of stratum"},
    {45013, "Passive resistance coefficient for the frictional component of the soil"},
    {45014, "Passive resistance coefficient for the cohesive component of the soil"},
    {45015, "Cohesion (stress independent shear strength parameter) at top of stratum"},
    {45016, "Rate of change of cohesion with depth (positive for increasing with depth)"},
    {45680, "Drained/\nUndrained"},
    // Generated p-y curves.
    {45020, "Generated P-Y curves"},
    {45021, "No."},
    {45022, "Top\nnode"},
    {45023, "Type"},
    {45024, "Unit wt."},
    {45025, "E50"},
    {45026, "Cu (top)"},
    {45027, "dCu/dz"},
    {45028, "K0"},
    {45029, "K1"},
    {45030, "Phi"},
    {45032, "The top node within this stratum"},
    {45033, "Analysis options: Soft clay, Stiff clay, Sand (Reese et al.),Sand (API 21), Weak "
            "Rock or Strong Rock"},
    {45034, "Bulk unit weight"},
    {45035, "Strain at half maximum deviator stress from UU triaxial test"},
    {45036, "Undrained shear strength at top of stratum"},
    {45037, "Rate of change of Cu with depth (increase with depth is positive)"},
    {45038, "Coefficient of earth pressure at rest (dimensionless)"},
    {45039, "Initial soil modulus (typically Loose 5, Medium 16, Dense 34) MN/m2/m=kPa/mm"},
    {45040, "Angle of internal shearing resistance"},
    {45070, "The top level of this stratum"},
    {114, "Compressive strength of rock"},
    {115, "Strength reduction factor"},
    {116, "Dimensionless constant ranging from 0.0005 to 0.00005, that serves to establish overall "
          "stiffness of curves"},
    {117, "Initial modulus of rock "},
    // Specified p-y curves.
    {45042, "Specified P-Y curves"},
    {45043, "Node"},
    {45044, "P%d"},
    {45045, "Y%d"},
    // Groundwater.
    {45300, "Groundwater"},
    {45301, "No."},
    {45302, "Level"},
    {45303, "Pressure"},
    {45304, "Unit wt of water"},
    {45305, "Levels at which water pressure is known should be inserted in order (highest first)"},
    {45306, "Pressure at the first point must be zero.  Hydrostatic pressure assumed below lowest "
            "point specified."},
    {45307, "Unit weight of water (only required for first point)"},
    // Applied loads and soil displacements.
    {45310, "Applied Loads and Soil Displacements"},
    {45311, "No."},
    {45312, "Node"},
    {45313, "Force"},
    {45314, "Moment"},
    {45315, "Soil displacement"},
    {45316, "Node number at which force, moment or soil displacement is acting"},
    {45317, "Lateral force applied: positive implies a force acting to the LEFT"},
    {45318, "Bending moment applied: positive implies a CLOCKWISE applied moment"},
    {45319, "Soil displacement if no pile: positive implies soil movement to the RIGHT\n"},
    {45334, "Load type"},
    {45335, "Load effect"},
    // Restraints.
    {45320, "Restraints"},
    {45321, "No."},
    {45322, "Node"},
    {45323, "Lateral stiffness"},
    {45324, "Rotational stiffness"},
    {45650, "Lateral stiffnesses must not be negative."},
    {45651, "Rotational restraints must not be negative."},
    // Surcharges.
    {45330, "Surcharges"},
    {45331, "No."},
    {45332, "Level"},
    {45333, "Pressure"},
};

bool Register()
{
    return Vexal::RegisterStrings(kStrings, sizeof kStrings / sizeof kStrings[0]);
}
} // namespace

std::string Text(int id)
{
    static const bool registered = Register();
    (void)registered;
    return Vexal::LoadString(id);
}

} // namespace Xeb::Tables

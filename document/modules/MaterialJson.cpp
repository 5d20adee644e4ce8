/*
 * Reads and writes concrete, rebar and steel materials through a data file under legacy JSON
 * names. Each Write opens an object, writes the fields every material shares through WriteCommon,
 * then the type's own fields, and closes the object; each Read reads the same fields by name but
 * opens and closes nothing. Stress values are stored under names that StorageName builds for
 * DIM_STRESS. Each Read starts its locals from the material's current values and sets every field
 * back through its setter.
 */
#include "document/modules/MaterialJson.h"

#include "model/legacy/LegacyJsonNames.h"

namespace Vexal::Data::MaterialJson
{

namespace J = LegacyJsonId;

namespace
{

void WriteCommon(FileIO::CDataFile& file, const Design::CMat& m)
{
    // The legacy names are registered before any of them is used, on every call.
    RegisterLegacyJsonNames();
    file.WriteString(m.Name(), J::MaterialName);
    file.WriteDouble(m.E(), StorageName(DIM_STRESS, J::MaterialE));
    file.WriteDouble(m.Density(), J::MaterialDensity);
    file.WriteDouble(m.Poisson(), J::MaterialPoisson);
    file.WriteDouble(m.Thermal(), J::MaterialThermal);
}

void ReadCommon(FileIO::CDataFile& file, Design::CMat& m)
{
    RegisterLegacyJsonNames();
    std::string name = m.Name();
    // The values are gathered in locals and set on the material only after all five reads.
    double e = m.E(), density = m.Density(), poisson = m.Poisson(), thermal = m.Thermal();
    file.ReadString(name, J::MaterialName);
    file.ReadDouble(e, StorageName(DIM_STRESS, J::MaterialE));
    file.ReadDouble(density, J::MaterialDensity);
    file.ReadDouble(poisson, J::MaterialPoisson);
    file.ReadDouble(thermal, J::MaterialThermal);
    m.SetName(name);
    m.SetE(e);
    m.SetDensity(density);
    m.SetPoisson(poisson);
    m.SetThermal(thermal);
}

} // namespace

void Write(FileIO::CDataFile& file, const Design::CMatConc& m)
{
    file.WriteObjectStart(0);
    WriteCommon(file, m);
    file.WriteDouble(m.Fc(), StorageName(DIM_STRESS, J::MaterialFc));
    file.WriteObjectEnd(0);
}

void Write(FileIO::CDataFile& file, const Design::CMatRebar& m)
{
    file.WriteObjectStart(0);
    WriteCommon(file, m);
    file.WriteString(m.Tag(), J::MaterialTag);
    file.WriteString(m.Label(), J::MaterialLabel);
    file.WriteInt(m.BarType(), J::MaterialBarType);
    file.WriteDouble(m.Fy(), StorageName(DIM_STRESS, J::MaterialFy));
    file.WriteDouble(m.Strain(), J::MaterialStrain);
    file.WriteObjectEnd(0);
}

void Write(FileIO::CDataFile& file, const Design::CMatSteel& m)
{
    file.WriteObjectStart(0);
    WriteCommon(file, m);
    file.WriteDouble(m.Fy(), StorageName(DIM_STRESS, J::MaterialFy));
    file.WriteDouble(m.G(), StorageName(DIM_STRESS, J::MaterialG));
    file.WriteObjectEnd(0);
}

void Read(FileIO::CDataFile& file, Design::CMatConc& m)
{
    // Common fields are read first, then the type's own, the same order Write uses.
    ReadCommon(file, m);
    double fc = m.Fc();
    file.ReadDouble(fc, StorageName(DIM_STRESS, J::MaterialFc));
    m.SetFc(fc);
}

void Read(FileIO::CDataFile& file, Design::CMatRebar& m)
{
    ReadCommon(file, m);
    std::string tag = m.Tag(), label = m.Label();
    int barType = m.BarType();
    double fy = m.Fy(), strain = m.Strain();
    file.ReadString(tag, J::MaterialTag);
    file.ReadString(label, J::MaterialLabel);
    file.ReadInt(barType, J::MaterialBarType);
    file.ReadDouble(fy, StorageName(DIM_STRESS, J::MaterialFy));
    file.ReadDouble(strain, J::MaterialStrain);
    m.SetTag(tag);
    m.SetLabel(label);
    m.SetBarType(barType);
    m.SetFy(fy);
    m.SetStrain(strain);
}

void Read(FileIO::CDataFile& file, Design::CMatSteel& m)
{
    ReadCommon(file, m);
    double fy = m.Fy(), g = m.G();
    file.ReadDouble(fy, StorageName(DIM_STRESS, J::MaterialFy));
    file.ReadDouble(g, StorageName(DIM_STRESS, J::MaterialG));
    m.SetFy(fy);
    m.SetG(g);
}

} // namespace Vexal::Data::MaterialJson

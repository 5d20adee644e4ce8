#include "document/modules/XebDataModules.h"

#include <algorithm>
#include <exception>

#include "document/modules/XebDataHelpers.h"
#include "engine/checks/DataChecks.h"
#include "model/legacy/LegacySections.h"
#include "model/legacy/RuzGroundWater.h"
#include "platform/core/Precondition.h"
#include "platform/core/UnitFile.h"

namespace Vexal::Data
{

// ---- pile levels ----------------------------------------------------------------------------

int XebDataPileLevels::GetNumDataItems() const
{
    if (m_model.m_General.IsInputByNode()) return 0;
    return static_cast<int>(m_list.size());
}

// ---- increment results ------------------------------------------------------------------

int XebDataResults::ReadRecord(FileIO::CDataFile& file, int version)
{
    const std::size_t before = m_list.size();
    XebDataCommonList<RuzXebResult>::ReadRecord(file, version);
    const std::string bad = m_list.back().NonFiniteOfCompleted();
    if (bad.empty()) return 1;
    throw FileIO::DataFileError("increment " + std::to_string(before + 1) + " completed, but " +
                                bad);
}

// ---- schema ---------------------------------------------------------------------------------

namespace
{
constexpr const char* kFormatName = "xeb-data";
constexpr int kFormatGeneration = 3;
} // namespace

int XebDataJsonSchema::WriteData(FileIO::CDataFile& file)
{
    // A small descriptor of the format; only the JSON form carries it.
    if (!file.IsJson() || m_nMode != kModeWriting) return 1;
    return XebDataElement::WriteData(file);
}

void XebDataJsonSchema::WriteDataElement(FileIO::CDataFile& file)
{
    file.WriteObjectStart(0);
    // The records of every module written, first, so that a file cut short anywhere after
    // it is known to be: the JSON form has no module headers to count them.
    if (m_pHelpers)
    {
        file.WriteArrayStart(JSON_ID_MODULE_RECORDS);
        for (const auto& helper : *m_pHelpers)
        {
            const int key = helper->GetDataKey();
            const int n = helper->GetNumDataItems();
            if (helper.get() == this || n <= 0 || key == kKeyLegacyGroundwater ||
                key == kKeyLegacyPileSections)
                continue;
            file.WriteObjectStart(0);
            file.WriteString(XebDataHelpers::JsonModuleName(*helper), JSON_ID_MODULE);
            file.WriteInt(n, JSON_ID_RECORDS);
            file.WriteObjectEnd(0);
        }
        file.WriteArrayEnd(JSON_ID_MODULE_RECORDS);
    }
    file.WriteString(kFormatName, JSON_ID_FORMAT);
    file.WriteInt(kFormatGeneration, JSON_ID_GENERATION);
    file.WriteObjectEnd(0);
    file.WriteEnd();
}

int XebDataJsonSchema::ReadDataElements(FileIO::CDataFile& file, int /*count*/, int /*version*/)
{
    // Nothing in it changes how the rest is read; it is read so that a value of another kind
    // in it, or one that is missing, is told.
    if (!file.IsJson())
    {
        // Skipped as a whole, by design: not content left unread.
        file.ReadToEnd(2);
        file.TakeSkippedText();
        return 1;
    }
    file.SetBaseArrayRJItem();
    {
        FileIO::ExpectedMembers expected(file);
        // The list of modules is checked once every module is read (ReadDataFileBody).
        file.HasMember(JSON_ID_MODULE_RECORDS);
        std::string format;
        int generation = 0;
        file.ReadString(format, JSON_ID_FORMAT);
        file.ReadInt(generation, JSON_ID_GENERATION);
    }
    file.FinishCurrentObject();
    return 1;
}

// ---- file history ---------------------------------------------------------------------------

int XebDataHistory::GetNumDataItems() const
{
    return m_history.NumRecord();
}

int XebDataHistory::WriteData(FileIO::CDataFile& file)
{
    if (GetNumDataItems() <= 0) return 1;
    bool ok = false;
    try
    {
        ok = WriteHistory(file, m_history);
    }
    catch (const std::exception&)
    {
        ok = false;
    }
    return ok ? 1 : ReportWriteError(GetDataDescription());
}

int XebDataHistory::ReadDataElements(FileIO::CDataFile& file, int count, int /*version*/)
{
    m_history.OpenSession();
    // A JSON module has no header count: the reader takes every record of the member.
    if (!ReadHistory(file, m_history, file.IsJson() ? -1 : count))
        return ReportReadError(GetDataDescription());
    return 1;
}

// ---- units ----------------------------------------------------------------------------------

void XebDataUnits::WriteDataElement(FileIO::CDataFile& file)
{
    if (file.IsJson())
        JSONDecorator::WriteUserDisplayUnitsJson(file, m_units);
    else
        RuzGlobal::WriteRuzUnitToFile(file, m_units, -1);
}

int XebDataUnits::ReadDataElements(FileIO::CDataFile& file, int /*count*/, int version)
{
    if (!file.IsJson() && version == 1)
    {
        try
        {
            RuzGlobal::ReadRuzUnitFromFile(file, m_units, 1);
            FileIO::_ReadToEnd(file.File(), 2);
            return 1;
        }
        catch (const std::exception&)
        {
            ReportReadError(GetDataDescription());
            FileIO::_ReadToEnd(file.File(), 1);
            return 0;
        }
    }
    try
    {
        RuzGlobal::ReadRuzUnitFromFile(file, m_units, file.IsJson() ? -1 : version);
        if (file.IsJson())
        {
            // The writer always writes the display units: a member left out keeps the
            // model's units and is named.
            FileIO::ExpectedMembers expected(file.File());
            file.SetBaseArrayRJItem();
            JSONDecorator::ReadUserDisplayUnitsJson(file, m_units);
            file.FinishCurrentObject();
        }
        file.ReadEnd();
        return 1;
    }
    catch (const std::exception&)
    {
        ReportReadError(GetDataDescription());
        FileIO::_ReadToEnd(file.File(), 2);
        return 0;
    }
}

// ---- version --------------------------------------------------------------------------------

int XebDataVersion::ReadDataElements(FileIO::CDataFile& file, int count, int /*version*/)
{
    if (file.IsJson()) return 1;
    // The version record reads itself with the header's record count.
    m_version.Read(file, count);
    file.ReadEnd();
    return 1;
}

// ---- general data ---------------------------------------------------------------------------

int XebDataGeneral::ReadDataElements(FileIO::CDataFile& file, int count, int version)
{
    XebDataSingleObject<RuzXebGeneral>::ReadDataElements(file, count, version);
    // The design code named by the general data brings its grades into the model.
    Design::CConcCode code(0, -1);
    code.SetCode(m_model.m_General.GetConcreteCodeName());
    m_model.LoadCodeMaterials(code);
    return 1;
}

// ---- API sand coefficients ----------------------------------------------------------------

int XebDataApiSandCoeffs::ReadRecord(FileIO::CDataFile& file, int version)
{
    // Version-1 records have no record end. (The old binary form, which would end such a
    // module with a skip, cannot occur: this program has no binary data files.)
    RuzAPI21SandPYCoeffs record;
    record.Read(file, version);
    if (version > 1) file.ReadEnd();
    m_list.push_back(std::move(record));
    return 1;
}

// ---- legacy groundwater ---------------------------------------------------------------------

int XebDataLegacyGroundwater::ReadDataElements(FileIO::CDataFile& file, int /*count*/, int version)
{
    file.SetBaseArrayRJItem();
    RuzGroundWater legacy;
    legacy.Read(file, version);
    file.FinishCurrentObject();
    if (version < 3)
    {
        // The old module ends after its record without a record end, by design.
        file.ReadToEnd(2);
        file.TakeSkippedText();
    }
    else
        file.ReadEnd();
    // One groundwater record per (level, pressure) point, each with the legacy unit weight.
    for (const auto& [level, pressure] : legacy.Points())
    {
        CRuzWater water;
        water.SetUnitWeight(legacy.UnitWeight());
        water.SetLevel(level);
        water.SetPressure(pressure);
        m_model.m_vWater.push_back(water);
    }
    return 1;
}

// ---- water ----------------------------------------------------------------------------------

void XebDataWater::WriteDataElementRecord(FileIO::CDataFile& file, int i)
{
    XEB_EXPECTS(i >= 1 && i <= GetNumDataItems());
    m_list[static_cast<size_t>(i - 1)].Write(file);
    file.WriteEnd();
}

int XebDataWater::ReadRecord(FileIO::CDataFile& file, int version)
{
    CRuzWater water;
    // The record's object, which the writer always writes: one that is missing is told.
    FileIO::ExpectedMembers expected(file);
    const bool selected = file.SelectCurrentObject(1753);
    water.Read(file, version);
    if (selected) file.FinishCurrentObject();
    file.ReadEnd();
    m_list.push_back(water);
    return 1;
}

// ---- moment curvature -----------------------------------------------------------------------

void XebDataMomentCurvature::WriteDataElementRecord(FileIO::CDataFile& file, int i)
{
    XEB_EXPECTS(i >= 1 && i <= GetNumDataItems());
    auto& table = m_list[static_cast<size_t>(i - 1)];
    file.WriteObjectStart(0);
    table.ClearRec();
    table.PushRec(i - 1);
    table.Write(file);
    file.WriteObjectEnd(0);
    file.WriteEnd();
}

int XebDataMomentCurvature::ReadRecord(FileIO::CDataFile& file, int /*version*/)
{
    // The old binary form of these tables (a double table per record) cannot occur: this
    // program writes and reads no binary data files.
    CRuzMomentCurvature table;
    table.Read(file);
    file.ReadEnd();
    m_list.push_back(table);
    return 1;
}

// ---- legacy pile sections -------------------------------------------------------------------

namespace
{

// The first 1-based code rebar grade whose name equals the name exactly (case included); 0 when
// none has it.
int CodeRebarGradeNumber(const XebData& model, const std::string& name)
{
    for (size_t k = 0; k < model.m_vCodeRebarGrades.size(); ++k)
        if (model.m_vCodeRebarGrades[k].Name() == name) return static_cast<int>(k) + 1;
    return 0;
}

// The first component of a legacy concrete section: every bar group whose material names a
// rebar of the old sections module takes the code grade of the same name.
void MapRebarGrades(const XebData& model, const RuzXebSection& legacy, CSecComp& comp)
{
    const int numGeneral = comp.GeneralRebar().NumGroups();
    const int numTemplate = comp.TemplateRebar().NumGroups();
    for (int i = 0; i < std::max(numGeneral, numTemplate); ++i)
    {
        CBarGroup group =
            i < numGeneral ? comp.GeneralRebar().Group(i) : comp.TemplateRebar().Group(i);
        const int j = group.Grade();
        // A material number outside the old rebar list leaves the group as it is.
        if (j < 1 || j > static_cast<int>(legacy.m_vRebar.size())) continue;
        const int k =
            CodeRebarGradeNumber(model, legacy.m_vRebar[static_cast<size_t>(j - 1)].Name());
        if (k == 0) continue;
        group.SetGrade(k);
        if (i < numGeneral)
            comp.GeneralRebar().Group(i) = group;
        else
        {
            comp.TemplateRebar().Group(i) = group;
            comp.BarLayout().SetGrade(k);
        }
    }
    // The old layouts held no grade of their own: bars made again from one (after reading)
    // take the grade of the component's bars, not none.
    if (comp.BarLayout().Grade() == 0)
    {
        if (numGeneral > 0)
            comp.BarLayout().SetGrade(comp.GeneralRebar().Group(0).Grade());
        else if (numTemplate > 0)
            comp.BarLayout().SetGrade(comp.TemplateRebar().Group(0).Grade());
    }
}

} // namespace

int XebDataPileSections::ReadRecord(FileIO::CDataFile& file, int version)
{
    // The section list is only needed while its module is read.
    RuzXebSect legacy;
    legacy.Read(file, version);
    // In the old binary form a list of flags would follow here; text and JSON have none.
    file.ReadToModuleEnd();

    XebData& model = m_model;
    const RuzXebSection& record = legacy.m_Section;
    model.m_General.SetConcreteCodeName(Design::CConcCode::String(record.m_ConcCode.Code()));
    model.LoadCodeMaterials(record.m_ConcCode);
    model.m_General.SetSteelCode(record.m_SteelCode);
    model.m_vConcreteMaterials = record.m_vConcrete;
    model.m_vSteelMaterials = record.m_vSteel;
    if (model.m_vSteelMaterials.empty())
    {
        Design::CMatSteel steel;
        steel.SetName("Default BS5950");
        model.m_vSteelMaterials.push_back(steel);
    }

    for (const RuzPileSect& converted : legacy.m_vPileSections)
    {
        RuzPileSect section(converted);
        if (section.MemberType() != MemberExplicit && section.NumComponents() > 0)
        {
            CSecComp comp = section.Component(0);
            switch (comp.MaterialType())
            {
            case Design::MatSteel:
                comp.SetMaterialDesign(comp.MaterialType(), 1);
                section.SetComponent(0, comp);
                break;
            case Design::MatConcrete:
                MapRebarGrades(model, record, comp);
                section.SetComponent(0, comp);
                break;
            default:
                break;
            }
        }
        model.m_vSections.push_back(section);
    }
    return 1;
}

// ---- specified p-y curves -------------------------------------------------------------------

void XebDataSpecPY::WriteDataElementRecord(FileIO::CDataFile& file, int i)
{
    XEB_EXPECTS(i >= 1 && i <= GetNumDataItems());
    m_list[static_cast<size_t>(i - 1)].Write(file, -1);
    file.WriteEnd();
}

// ---- modification factors -------------------------------------------------------------------

int XebDataModificationFactors::ReadRecord(FileIO::CDataFile& file, int /*version*/)
{
    CRuzXebModificationFactors record;
    record.Read(file);
    file.ReadEnd();
    m_list.push_back(record);
    return 1;
}

// ---- pile section data ----------------------------------------------------------------------

void XebDataPileSectionData::WriteDataElementRecord(FileIO::CDataFile& file, int i)
{
    XEB_EXPECTS(i >= 1 && i <= GetNumDataItems());
    // The record writes its own object.
    m_list[static_cast<size_t>(i - 1)].Write(file);
    file.WriteEnd();
}

// ---- materials ------------------------------------------------------------------------------

template <class Material>
void XebDataMaterial<Material>::WriteDataElementRecord(FileIO::CDataFile& file, int i)
{
    // In JSON each material is one element object of the module's array.
    const Material& material = AtNumber(m_list, i, "material");
    if (file.IsJson()) file.WriteObjectStart(0);
    material.Write(file, true);
    if (file.IsJson()) file.WriteObjectEnd(0);
    file.WriteEnd();
}

template <class Material> int XebDataMaterial<Material>::ReadRecord(FileIO::CDataFile& file, int)
{
    Material material;
    material.Read(file, true);
    file.ReadEnd();
    m_list.push_back(material);
    return 1;
}

namespace
{

// "the file's E 190 GPa is not taken (the code's 200 GPa)" for each value of the grade that the
// file gives otherwise; the values without a unit of their own by name.
std::string ValuesNotTaken(const Design::CMatRebar& file, const Design::CMatRebar& code,
                           const CUnit& units)
{
    std::vector<std::string> parts;
    const auto value = [&](const char* what, double f, double c, Quantity q)
    {
        if (f == c) return;
        parts.push_back(std::string("the file's ") + what + " " + Engine::ShownValue(units, f, q) +
                        " is not taken (the code's " + Engine::ShownValue(units, c, q) + ")");
    };
    value("modulus E", file.E(), code.E(), DIM_STRESS);
    value("yield strength", file.Fy(), code.Fy(), DIM_STRESS);
    value("ultimate strain", file.Strain(), code.Strain(), DIM_STRAIN);
    std::vector<std::string> others;
    if (!(file.Density() == code.Density())) others.emplace_back("density");
    if (!(file.Thermal() == code.Thermal())) others.emplace_back("thermal coefficient");
    if (file.BarType() != code.BarType()) others.emplace_back("bar type");
    if (file.Label() != code.Label()) others.emplace_back("label");
    if (file.Tag() != code.Tag()) others.emplace_back("tag");
    if (!others.empty())
    {
        std::string list;
        for (std::size_t i = 0; i < others.size(); ++i)
            list += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
        parts.push_back("the file's " + list + (others.size() == 1 ? " is" : " are") +
                        " not taken (the code's)");
    }
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : "; ") + parts[i];
    return text;
}

} // namespace

std::vector<std::string> TakeCodeRebarGradeValues(XebData& model)
{
    std::vector<std::string> notes;
    for (const Design::CMatRebar& was : model.TakeCodeRebarGradeValues())
    {
        const std::optional<Design::CMatRebar> code = model.CodeRebarGradeNamed(was.Name());
        if (!code) continue;
        notes.push_back("\"" + was.Name() + "\": a grade of the design code " +
                        model.m_General.GetConcreteCodeName() +
                        " has this name, and the sections take that grade for it: " +
                        ValuesNotTaken(was, *code, model.Units()));
    }
    return notes;
}

int XebDataRebarMaterial::ReadDataElements(FileIO::CDataFile& file, int count, int version)
{
    m_list.clear();
    const int result = XebDataMaterial<Design::CMatRebar>::ReadDataElements(file, count, version);
    if (m_pNotTaken)
        for (std::string& note : TakeCodeRebarGradeValues(m_model))
            m_pNotTaken->push_back(std::move(note));
    return result;
}

template class XebDataMaterial<Design::CMatConc>;
template class XebDataMaterial<Design::CMatRebar>;
template class XebDataMaterial<Design::CMatSteel>;

} // namespace Vexal::Data

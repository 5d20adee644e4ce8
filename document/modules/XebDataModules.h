// One helper class per data-file module. Each binds a module key, description and version to
// the part of the model it fills, and reads and writes that part.
#pragma once

#include <vector>

#include "document/modules/XebDataElement.h"
#include "model/XebData.h"

namespace Vexal::Data
{

// Module keys of the data file. They also key the undo records of table edits.
enum XebModuleKey : int
{
    kKeyJsonSchema = 12,
    kKeyFileHistory = 10,
    kKeyUnits = 200020,
    kKeyVersion = 200001,
    kKeyGeneral = 206010,
    kKeyConverge = 206020,
    kKeySoil = 206100,
    kKeyPartialFactors = 206140,
    kKeyApiSandCoeffs = 206130,
    kKeyLegacyGroundwater = 206080,
    kKeyWater = 200090,
    kKeyPileLevels = 206150,
    kKeyLoads = 206050,
    kKeyMomentCurvature = 206011,
    kKeyNodes = 206030,
    kKeyPushoverData = 206170,
    kKeyPushoverResults = 206180,
    kKeyRestraints = 206090,
    kKeyResults = 206200,
    kKeyLegacyPileSections = 206160,
    kKeySpecPY = 206110,
    kKeySurcharges = 206070,
    kKeyModificationFactors = 206012,
    kKeyPileSectionData = 206165,
    kKeyIgnored1 = 206040,
    kKeyIgnored2 = 206060,
    kKeyGeneratedPYUndo = 206120, // keys undo records only; never in a file
    kKeyConcreteMaterial = 2081,
    kKeyRebarMaterial = 2046,
    kKeySteelMaterial = 2080,
};

// A module over one record list of the model: its count is the list's size and each record is
// framed as an object on writing.
template <class Record> class XebDataRecordList : public XebDataElement
{
public:
    XebDataRecordList(std::vector<Record>& list, ModuleMessageSink sink)
        : XebDataElement(std::move(sink)), m_list(list)
    {
    }
    int GetNumDataItems() const override { return static_cast<int>(m_list.size()); }
    void WriteDataElementRecord(FileIO::CDataFile& file, int i) override
    {
        file.WriteObjectStart(0);
        AtNumber(m_list, i, "record").Write(file);
        file.WriteObjectEnd(0);
        file.WriteEnd();
    }

protected:
    std::vector<Record>& m_list;
};

// The common record-list module: each record read by its own Read with the module version and
// then the record end, and appended in file order.
template <class Record> class XebDataCommonList : public XebDataRecordList<Record>
{
public:
    using XebDataRecordList<Record>::XebDataRecordList;
    int ReadRecord(FileIO::CDataFile& file, int version) override
    {
        Record record;
        record.Read(file, version);
        file.ReadEnd();
        this->m_list.push_back(std::move(record));
        return 1;
    }
};

#define XEB_MODULE_CONSTANTS(key, description, version)                                            \
    std::string GetDataDescription() const override                                                \
    {                                                                                              \
        return description;                                                                        \
    }                                                                                              \
    int GetDataKey() const override                                                                \
    {                                                                                              \
        return key;                                                                                \
    }                                                                                              \
    int GetDataBinary() const override                                                             \
    {                                                                                              \
        return version;                                                                            \
    }

#define XEB_COMMON_LIST_MODULE(Name, Record, member, key, description, version)                    \
    class Name final : public XebDataCommonList<Record>                                            \
    {                                                                                              \
    public:                                                                                        \
        Name(XebData& model, ModuleMessageSink sink)                                               \
            : XebDataCommonList<Record>(model.member, std::move(sink))                             \
        {                                                                                          \
        }                                                                                          \
        XEB_MODULE_CONSTANTS(key, description, version)                                            \
    };

XEB_COMMON_LIST_MODULE(XebDataSoil, RuzXebSoil, m_vSoils, kKeySoil, "Soil Data", 5)
XEB_COMMON_LIST_MODULE(XebDataLoads, RuzLoadData, m_vLoads, kKeyLoads,
                       "Applied Loads and Soil Displacements", 5)
XEB_COMMON_LIST_MODULE(XebDataNodes, RuzXebPile, m_vNodes, kKeyNodes, "Node Coordinates Data", 6)
XEB_COMMON_LIST_MODULE(XebDataPushoverData, RuzXebPushoverData, m_vPushoverData, kKeyPushoverData,
                       "Pushover Data", 2)
XEB_COMMON_LIST_MODULE(XebDataPushoverResults, RuzXebPushoverResult, m_vPushoverResults,
                       kKeyPushoverResults, "Pushover Results", 2)
XEB_COMMON_LIST_MODULE(XebDataRestraints, RuzPointData, m_vRestraints, kKeyRestraints, "Restraints",
                       5)
// Increment results: read as the common template, but a completed increment whose stored
// values are not all finite fails the module, as a record cut short does.
class XebDataResults final : public XebDataCommonList<RuzXebResult>
{
public:
    XebDataResults(XebData& model, ModuleMessageSink sink)
        : XebDataCommonList<RuzXebResult>(model.m_vResults, std::move(sink))
    {
    }
    XEB_MODULE_CONSTANTS(kKeyResults, "Xeb Results", 7)
    int ReadRecord(FileIO::CDataFile& file, int version) override;
};
XEB_COMMON_LIST_MODULE(XebDataSurcharges, RuzXebSurcharge, m_vSurcharges, kKeySurcharges,
                       "Surcharges", 2)

// Pile levels: left out of the file when the pile is entered by node.
class XebDataPileLevels final : public XebDataCommonList<RuzXebPile>
{
public:
    XebDataPileLevels(XebData& model, ModuleMessageSink sink)
        : XebDataCommonList<RuzXebPile>(model.m_vPileLevels, std::move(sink)), m_model(model)
    {
    }
    XEB_MODULE_CONSTANTS(kKeyPileLevels, "Xeb Levels Data", 6)
    int GetNumDataItems() const override;

private:
    const XebData& m_model;
};

// ---- Modules with their own framing -------------------------------------------------------

class XebDataJsonSchema final : public XebDataElement
{
public:
    // mode 1: in the writing list; mode 2: when read.
    static constexpr int kModeWriting = 1, kModeRead = 2;
    // helpers: the writing list, whose modules the descriptor counts (none when read).
    XebDataJsonSchema(int mode, ModuleMessageSink sink,
                      const std::vector<std::unique_ptr<XebDataElement>>* helpers = nullptr)
        : XebDataElement(std::move(sink)), m_nMode(mode), m_pHelpers(helpers)
    {
    }
    XEB_MODULE_CONSTANTS(kKeyJsonSchema, "JsonSchema", 1)
    int GetNumDataItems() const override { return 1; }
    int WriteData(FileIO::CDataFile& file) override;
    void WriteDataElement(FileIO::CDataFile& file) override;
    int ReadDataElements(FileIO::CDataFile& file, int count, int version) override;

private:
    int m_nMode;
    const std::vector<std::unique_ptr<XebDataElement>>* m_pHelpers;
};

class XebDataHistory final : public XebDataElement
{
public:
    XebDataHistory(CHistory& history, ModuleMessageSink sink)
        : XebDataElement(std::move(sink)), m_history(history)
    {
    }
    XEB_MODULE_CONSTANTS(kKeyFileHistory, "File history", 9)
    int GetNumDataItems() const override;
    int WriteData(FileIO::CDataFile& file) override;
    int ReadDataElements(FileIO::CDataFile& file, int count, int version) override;

private:
    CHistory& m_history;
};

class XebDataUnits final : public XebDataElement
{
public:
    XebDataUnits(CUnit& units, ModuleMessageSink sink)
        : XebDataElement(std::move(sink)), m_units(units)
    {
    }
    XEB_MODULE_CONSTANTS(kKeyUnits, "Units", 9)
    int GetNumDataItems() const override { return 1; }
    void WriteDataElement(FileIO::CDataFile& file) override;
    int ReadDataElements(FileIO::CDataFile& file, int count, int version) override;

private:
    CUnit& m_units;
};

class XebDataVersion final : public XebDataElement
{
public:
    XebDataVersion(RuzVersion& version, ModuleMessageSink sink)
        : XebDataElement(std::move(sink)), m_version(version)
    {
    }
    XEB_MODULE_CONSTANTS(kKeyVersion, "Version", KeyInfo(kKeyVersion).m_Version.Major())
    int GetNumDataItems() const override { return 0; } // read only
    int ReadDataElements(FileIO::CDataFile& file, int count, int version) override;

private:
    RuzVersion& m_version;
};

// One-record modules: the record writes itself between the header and the array end.
template <class Record> class XebDataSingleObject : public XebDataElement
{
public:
    XebDataSingleObject(Record& record, ModuleMessageSink sink)
        : XebDataElement(std::move(sink)), m_record(record)
    {
    }
    int GetNumDataItems() const override { return 1; }
    void WriteDataElement(FileIO::CDataFile& file) override { m_record.Write(file); }
    int ReadDataElements(FileIO::CDataFile& file, int /*count*/, int version) override
    {
        file.SetBaseArrayRJItem();
        m_record.Read(file, version);
        file.FinishCurrentObject();
        if (version >= MinVersionWithRecordEnd())
            file.ReadEnd();
        else
            file.ReadToEnd(2);
        return 1;
    }

protected:
    // Older module versions are followed by a skip to the module end instead of a record end.
    virtual int MinVersionWithRecordEnd() const { return -1; }
    Record& m_record;
};

class XebDataGeneral final : public XebDataSingleObject<RuzXebGeneral>
{
public:
    XebDataGeneral(XebData& model, ModuleMessageSink sink)
        : XebDataSingleObject<RuzXebGeneral>(model.m_General, std::move(sink)), m_model(model)
    {
    }
    XEB_MODULE_CONSTANTS(kKeyGeneral, "General Data", 15)
    int ReadDataElements(FileIO::CDataFile& file, int count, int version) override;

protected:
    int MinVersionWithRecordEnd() const override { return 8; }

private:
    XebData& m_model;
};

class XebDataConverge final : public XebDataSingleObject<RuzXebConverge>
{
public:
    using XebDataSingleObject<RuzXebConverge>::XebDataSingleObject;
    XEB_MODULE_CONSTANTS(kKeyConverge, "Convergence Control", 3)

protected:
    int MinVersionWithRecordEnd() const override { return 3; }
};

class XebDataPartialFactors final : public XebDataSingleObject<RuzXebPartialFactor>
{
public:
    using XebDataSingleObject<RuzXebPartialFactor>::XebDataSingleObject;
    XEB_MODULE_CONSTANTS(kKeyPartialFactors, "Partial Factors", 2)
};

class XebDataApiSandCoeffs final : public XebDataCommonList<RuzAPI21SandPYCoeffs>
{
public:
    XebDataApiSandCoeffs(XebData& model, ModuleMessageSink sink)
        : XebDataCommonList<RuzAPI21SandPYCoeffs>(model.m_vApiSandCoeffs, std::move(sink))
    {
    }
    XEB_MODULE_CONSTANTS(kKeyApiSandCoeffs, "API21 PY Sand Coefficients", 2)
    int ReadRecord(FileIO::CDataFile& file, int version) override;
};

class XebDataLegacyGroundwater final : public XebDataElement
{
public:
    XebDataLegacyGroundwater(XebData& model, ModuleMessageSink sink)
        : XebDataElement(std::move(sink)), m_model(model)
    {
    }
    XEB_MODULE_CONSTANTS(kKeyLegacyGroundwater, "LegacyGroundwaterData", 3)
    int GetNumDataItems() const override { return 0; } // never written
    int ReadDataElements(FileIO::CDataFile& file, int count, int version) override;

private:
    XebData& m_model;
};

class XebDataWater final : public XebDataCommonList<CRuzWater>
{
public:
    XebDataWater(XebData& model, ModuleMessageSink sink)
        : XebDataCommonList<CRuzWater>(model.m_vWater, std::move(sink))
    {
    }
    XEB_MODULE_CONSTANTS(kKeyWater, "Water Data", 1)
    void WriteDataElementRecord(FileIO::CDataFile& file, int i) override;
    int ReadRecord(FileIO::CDataFile& file, int version) override;
};

class XebDataMomentCurvature final : public XebDataRecordList<CRuzMomentCurvature>
{
public:
    XebDataMomentCurvature(XebData& model, ModuleMessageSink sink)
        : XebDataRecordList<CRuzMomentCurvature>(model.m_vMomentCurvature, std::move(sink))
    {
    }
    XEB_MODULE_CONSTANTS(kKeyMomentCurvature, "Xeb Moment Curvature Data", 5)
    void WriteDataElementRecord(FileIO::CDataFile& file, int i) override;
    int ReadRecord(FileIO::CDataFile& file, int version) override;
};

class XebDataPileSections final : public XebDataElement
{
public:
    XebDataPileSections(XebData& model, ModuleMessageSink sink)
        : XebDataElement(std::move(sink)), m_model(model)
    {
    }
    XEB_MODULE_CONSTANTS(kKeyLegacyPileSections, "Pile Sections", 4)
    int GetNumDataItems() const override { return 0; } // never written
    int ReadRecord(FileIO::CDataFile& file, int version) override;

private:
    XebData& m_model;
};

class XebDataSpecPY final : public XebDataCommonList<RuzCurve>
{
public:
    XebDataSpecPY(XebData& model, ModuleMessageSink sink)
        : XebDataCommonList<RuzCurve>(model.m_vPYCurves, std::move(sink))
    {
    }
    XEB_MODULE_CONSTANTS(kKeySpecPY, "Spec PY Data", 6)
    void WriteDataElementRecord(FileIO::CDataFile& file, int i) override;
};

class XebDataModificationFactors final : public XebDataRecordList<CRuzXebModificationFactors>
{
public:
    XebDataModificationFactors(XebData& model, ModuleMessageSink sink)
        : XebDataRecordList<CRuzXebModificationFactors>(model.m_vModificationFactors,
                                                        std::move(sink))
    {
    }
    XEB_MODULE_CONSTANTS(kKeyModificationFactors, "ModificationFactorsData", 1)
    int ReadRecord(FileIO::CDataFile& file, int version) override;
};

class XebDataPileSectionData final : public XebDataCommonList<RuzPileSect>
{
public:
    XebDataPileSectionData(XebData& model, ModuleMessageSink sink)
        : XebDataCommonList<RuzPileSect>(model.m_vSections, std::move(sink))
    {
    }
    XEB_MODULE_CONSTANTS(kKeyPileSectionData, "Pile Section Data", 5)
    void WriteDataElementRecord(FileIO::CDataFile& file, int i) override;
};

// The three material modules take key and version from the material class.
template <class Material> class XebDataMaterial : public XebDataElement
{
public:
    XebDataMaterial(std::vector<Material>& list, ModuleMessageSink sink)
        : XebDataElement(std::move(sink)), m_list(list)
    {
    }
    int GetNumDataItems() const override { return static_cast<int>(m_list.size()); }
    // The material classes' own key and layout version.
    int GetDataBinary() const override { return KeyInfo(GetDataKey()).m_Version.Major(); }
    void WriteDataElementRecord(FileIO::CDataFile& file, int i) override;
    int ReadRecord(FileIO::CDataFile& file, int version) override;

protected:
    std::vector<Material>& m_list;
};

class XebDataConcreteMaterial final : public XebDataMaterial<Design::CMatConc>
{
public:
    XebDataConcreteMaterial(XebData& model, ModuleMessageSink sink)
        : XebDataMaterial<Design::CMatConc>(model.m_vConcreteMaterials, std::move(sink))
    {
    }
    std::string GetDataDescription() const override { return "Concrete Material"; }
    int GetDataKey() const override { return kKeyConcreteMaterial; }
};

class XebDataRebarMaterial final : public XebDataMaterial<Design::CMatRebar>
{
public:
    // notTaken: where the file's values that the model does not take are named
    // (TakeCodeRebarGradeValues); null while the design code is not known yet (a text file
    // whose general data comes later): the materials then stay as the file gives them, and
    // whoever reads the general data takes the code's values for them.
    XebDataRebarMaterial(XebData& model, ModuleMessageSink sink,
                         std::vector<std::string>* notTaken = nullptr)
        : XebDataMaterial<Design::CMatRebar>(model.m_vRebarMaterials, std::move(sink)),
          m_model(model), m_pNotTaken(notTaken)
    {
    }
    std::string GetDataDescription() const override { return "Rebar Material"; }
    int GetDataKey() const override { return kKeyRebarMaterial; }
    // The code-material reload fills the rebar list, so the module replaces it. A material
    // named as a grade of the design code takes that grade's values, which the sections use
    // for it; the file's values not taken are named.
    int ReadDataElements(FileIO::CDataFile& file, int count, int version) override;

private:
    XebData& m_model;
    std::vector<std::string>* m_pNotTaken;
};

// Gives each rebar material of the model named as a grade of its design code that grade's
// values (XebData::TakeCodeRebarGradeValues) and names, one line a material ("\"B500B\": a
// grade of the design code ... the file's modulus E ... is not taken (the code's ...)"), the
// values of the file it did not take.
std::vector<std::string> TakeCodeRebarGradeValues(XebData& model);

class XebDataSteelMaterial final : public XebDataMaterial<Design::CMatSteel>
{
public:
    XebDataSteelMaterial(XebData& model, ModuleMessageSink sink)
        : XebDataMaterial<Design::CMatSteel>(model.m_vSteelMaterials, std::move(sink))
    {
    }
    std::string GetDataDescription() const override { return "Steel Material Data"; }
    int GetDataKey() const override { return kKeySteelMaterial; }
};

#undef XEB_COMMON_LIST_MODULE

} // namespace Vexal::Data

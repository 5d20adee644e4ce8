#include "platform/core/DataFile.h"

namespace Vexal::FileIO
{
struct CDataFile::Impl
{
};
CDataFile::CDataFile() {}
CDataFile::~CDataFile() = default;
CJSONDataFile::CJSONDataFile(bool) {}
bool _ReadToEnd(CDataFile&, int)
{
    return false;
}
void WriteDoubleArrayToFile(CDataFile&, int, const double*) {}
bool ReadDoubleArrayFromFile(CDataFile&, int, double*)
{
    return false;
}
void WriteFloatArrayToFile(CDataFile&, int, const float*) {}
bool ReadFloatArrayFromFile(CDataFile&, int, float*)
{
    return false;
}
bool ReadJsonNumber(const rapidjson::Value&, double&)
{
    return false;
}
bool ReadJsonInt(const rapidjson::Value&, int&)
{
    return false;
}
bool ReadJsonString(const rapidjson::Value&, std::string&)
{
    return false;
}
bool CDataFile::OpenRead(const std::string& sPath)
{
    return false;
}
void CDataFile::SetText(std::string sText) {}
bool CDataFile::ParseJson(const std::string& sPath)
{
    return false;
}
bool CDataFile::ParseJsonText(std::string_view sText)
{
    return false;
}
bool CDataFile::OpenModuleContainer()
{
    return false;
}
bool CDataFile::OpenWrite(const std::string& sPath)
{
    return false;
}
bool CDataFile::Close()
{
    return false;
}
const std::string& CDataFile::Output() const
{
    static std::string s;
    return s;
}
const std::string& CDataFile::LastError() const
{
    static std::string s;
    return s;
}
void CDataFile::SetMode(int nMode) {}
int CDataFile::Mode() const
{
    return 0;
}
void CDataFile::SetVersion(int nVersion, bool bForce) {}
int CDataFile::Version() const
{
    return 0;
}
void CDataFile::SetType(int nType) {}
int CDataFile::Type() const
{
    return 0;
}
void CDataFile::SetRealFilePath(const std::string& sPath) {}
const std::string& CDataFile::RealFilePath() const
{
    static std::string s;
    return s;
}
void CDataFile::SetLegacyCodepage(int nCodepage) {}
bool CDataFile::IsJson() const
{
    return false;
}
bool CDataFile::IsBinary() const
{
    return false;
}
void CDataFile::WriteHeader(const Data::CKeyParam& header, bool bUnused) {}
bool CDataFile::ReadHeader(Data::CKeyParam& header, bool bUnused)
{
    return false;
}
void CDataFile::WriteEnd(bool bUnused) {}
bool CDataFile::ReadEnd(bool bUnused1, bool bUnused2)
{
    return false;
}
bool CDataFile::ReadToEnd(int nScope)
{
    return false;
}
void CDataFile::ResetScope() {}
int CDataFile::CurrentModuleKey() const
{
    return 0;
}
const std::string& CDataFile::CurrentModuleDescription() const
{
    static std::string s;
    return s;
}
void CDataFile::WriteObjectStart(const StorageName& name) {}
void CDataFile::WriteObjectEnd(const StorageName& name) {}
void CDataFile::WriteArrayStart(const StorageName& name) {}
void CDataFile::WriteArrayEnd(const StorageName& name) {}
bool CDataFile::SelectCurrentObject(const StorageName& name)
{
    return false;
}
bool CDataFile::SelectCurrentArray(const StorageName& name)
{
    return false;
}
bool CDataFile::SelectCurrentObjectByName(std::string_view sMember)
{
    return false;
}
bool CDataFile::SelectCurrentArrayByName(std::string_view sMember)
{
    return false;
}
bool CDataFile::FinishCurrentObject(bool bUnused)
{
    return false;
}
bool CDataFile::FinishCurrentArray(bool bUnused)
{
    return false;
}
const rapidjson::Value& CDataFile::GetCurrentRJObject() const
{
    static rapidjson::Value v;
    return v;
}
bool CDataFile::SetCurrentRJArray(const rapidjson::Value& value)
{
    return false;
}
bool CDataFile::SetCurrentRJObject(const rapidjson::Value& value)
{
    return false;
}
bool CDataFile::SetBaseArrayRJItem()
{
    return false;
}
void CDataFile::WriteInt(int nValue, const StorageName& name) {}
void CDataFile::WriteDouble(double dValue, const StorageName& name) {}
void CDataFile::WriteFloat(float fValue, const StorageName& name) {}
void CDataFile::WriteString(std::string_view sValue, const StorageName& name) {}
void CDataFile::WriteChar(char cValue, const StorageName& name) {}
void CDataFile::WriteBool(bool bValue, const StorageName& name) {}
void CDataFile::WriteBOOL(bool bValue, const StorageName& name) {}
void CDataFile::WriteVdouble2(double x, double y, const StorageName& name) {}
void CDataFile::WriteVdouble3(double x, double y, double z, const StorageName& name) {}
void CDataFile::WriteVsingle2(float x, float y, const StorageName& name) {}
void CDataFile::WriteDoubleGroup(const double* pValues, std::size_t n, const StorageName& name) {}
bool CDataFile::ReadInt(int& nValue, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadDouble(double& dValue, const StorageName& name, bool bLegacy)
{
    return false;
}
bool CDataFile::ReadFloat(float& fValue, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadFloat(double& dValue, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadString(std::string& sValue, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadChar(char& cValue, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadBool(bool& bValue, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadBOOL(bool& bValue, const StorageName& name, bool bDefault,
                         std::string_view sTrue, std::string_view sFalse)
{
    return false;
}
bool CDataFile::ReadVdouble2(double& x, double& y, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadVdouble3(double& x, double& y, double& z, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadVsingle2(double& x, double& y, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadDoubleGroup(double* pValues, std::size_t n, const StorageName& name)
{
    return false;
}
bool CDataFile::ReadCount(int& nCount, const StorageName& name)
{
    return false;
}
std::size_t CDataFile::MaxCount() const
{
    return 0;
}
void CDataFile::MakeJsonWriter() {}
} // namespace Vexal::FileIO

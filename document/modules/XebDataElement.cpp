#include "document/modules/XebDataElement.h"

#include <exception>

namespace Vexal::Data
{

int XebDataElement::WriteData(FileIO::CDataFile& file)
{
    const int n = GetNumDataItems();
    if (n <= 0) return 1;
    CKeyParam header = KeyInfo(GetDataKey());
    header.m_nCount = n;
    header.m_sDescription = GetDataDescription();
    header.m_Version = CVersion(GetDataBinary(), 0);
    try
    {
        file.WriteHeader(header);
        WriteDataElement(file);
        file.WriteArrayEnd(0);
        file.WriteEnd();
    }
    catch (const std::exception&)
    {
        return ReportWriteError(GetDataDescription());
    }
    return 1;
}

int XebDataElement::ReadData(FileIO::CDataFile& file, int count, int version)
{
    return ReadDataElements(file, count, version);
}

void XebDataElement::WriteDataElementArray(FileIO::CDataFile& file)
{
    for (int i = StartElementRecord(); i <= GetTotalDataItems(); ++i)
        WriteDataElementRecord(file, i);
}

int XebDataElement::ReadDataElements(FileIO::CDataFile& file, int count, int version)
{
    if (file.IsJson()) return ReadJsonDataElement(file, version);
    return ReadDataElement(file, count, version);
}

int XebDataElement::ReadDataElementArray(FileIO::CDataFile& file, int count, int version)
{
    // The header's count decides how many records are read; stop at the first that fails.
    for (int i = 0; i < count; ++i)
        if (ReadRecord(file, version) == 0) return 0;
    return 1;
}

int XebDataElement::ReadJsonDataElementArray(FileIO::CDataFile& file)
{
    // As in the text form, a record that fails fails its module.
    const auto& array = file.GetCurrentRJObject();
    if (!array.IsArray()) return 1;
    for (const auto& element : array.GetArray())
    {
        file.SetCurrentRJObject(element);
        if (ReadRecord(file, -1) == 0) return 0;
        file.FinishCurrentObject();
        // Members the record did not ask for, record by record (what is asked is kept only
        // that long).
        file.CollectUnreadMembers(element);
    }
    return 1;
}

int XebDataElement::ReportReadError(const std::string& text) const
{
    if (m_sink) m_sink("Error reading data - " + text);
    return 0;
}

int XebDataElement::ReportWriteError(const std::string& text) const
{
    if (m_sink) m_sink("Error writing data - " + text);
    return 0;
}

} // namespace Vexal::Data

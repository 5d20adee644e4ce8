// Base of every data-file module helper: writes one module (header, records, end) and reads
// one module's records, in the text form and in the JSON form.
#pragma once

#include <functional>
#include <string>

#include "platform/core/DataFile.h"

namespace Vexal::Data
{

// Where the module framing sends its error messages ("Error reading data - ..."). The desktop
// shows them in a message box; a caller without a window collects them.
using ModuleMessageSink = std::function<void(const std::string&)>;

class XebDataElement
{
public:
    explicit XebDataElement(ModuleMessageSink sink) : m_sink(std::move(sink)) {}
    virtual ~XebDataElement() = default;
    XebDataElement(const XebDataElement&) = delete;
    XebDataElement& operator=(const XebDataElement&) = delete;

    // Writes the whole module; 1 on success (also when the module is left out), 0 on failure.
    virtual int WriteData(FileIO::CDataFile& file);
    // Reads the records of the module whose header has just been read.
    virtual int ReadData(FileIO::CDataFile& file, int count, int version);

    virtual std::string GetDataDescription() const = 0;
    virtual int GetDataKey() const = 0;
    // Number of records to write; 0 or less leaves the module out of the file.
    virtual int GetNumDataItems() const = 0;
    virtual int GetTotalDataItems() const { return GetNumDataItems(); }
    // Module version written into the header.
    virtual int GetDataBinary() const = 0;
    virtual int StartElementRecord() const { return 1; }

    virtual void WriteDataElement(FileIO::CDataFile& file) { WriteDataElementArray(file); }
    virtual void WriteDataElementRecord(FileIO::CDataFile& /*file*/, int /*i*/) {}
    virtual void WriteDataElementArray(FileIO::CDataFile& file);

    virtual int ReadDataElement(FileIO::CDataFile& file, int count, int version)
    {
        return ReadDataElementArray(file, count, version);
    }
    virtual int ReadDataElements(FileIO::CDataFile& file, int count, int version);
    virtual int ReadDataElementArray(FileIO::CDataFile& file, int count, int version);
    virtual int ReadJsonDataElement(FileIO::CDataFile& file, int /*version*/)
    {
        return ReadJsonDataElementArray(file);
    }
    virtual int ReadJsonDataElementArray(FileIO::CDataFile& file);
    virtual int ReadRecord(FileIO::CDataFile& /*file*/, int /*version*/) { return 0; }

    // Show "Error reading data - <text>" / "Error writing data - <text>"; both return 0.
    int ReportReadError(const std::string& text) const;
    int ReportWriteError(const std::string& text) const;

protected:
    // The object a module serves is held by each subclass as a typed reference (not owned).
    ModuleMessageSink m_sink;
};

} // namespace Vexal::Data

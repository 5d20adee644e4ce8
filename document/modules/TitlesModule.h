// The titles module, the first module of every data file: the model's titles and the name and
// version of the program that wrote it.
#pragma once

#include "model/PlatformRecords.h"
#include "platform/core/DataFile.h"

namespace Vexal
{

// Writes the titles module; true on success.
bool WriteVexalHeader(FileIO::CDataFile& file, const CModelData& model);
// Reads the titles module. Text: it must be the file's first module (DataFileError when another
// module comes first: the file holds no model); false when the file has no module at all.
// JSON: the "Titles" member; false when it is absent (titles left unchanged).
bool ReadVexalHeader(FileIO::CDataFile& file, CModelData& model);

} // namespace Vexal

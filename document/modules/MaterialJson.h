// The JSON forms of the model's materials in the three material modules: each material is one
// element object of its module's array.
#pragma once

#include "platform/core/DataFile.h"
#include "platform/sections/Materials.h"

namespace Vexal::Data::MaterialJson
{

void Write(FileIO::CDataFile& file, const Design::CMatConc& material);
void Write(FileIO::CDataFile& file, const Design::CMatRebar& material);
void Write(FileIO::CDataFile& file, const Design::CMatSteel& material);
// Reads the members of the current object; a missing member keeps the material's value.
void Read(FileIO::CDataFile& file, Design::CMatConc& material);
void Read(FileIO::CDataFile& file, Design::CMatRebar& material);
void Read(FileIO::CDataFile& file, Design::CMatSteel& material);

} // namespace Vexal::Data::MaterialJson

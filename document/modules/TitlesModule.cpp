/*
 * Writes and reads the titles module, a single record of the model's titles, the program's titles
 * and, when present, the check; reading takes them in the same order, from the titles member of a
 * JSON file or from the first module of a text file.
 */
#include "document/modules/TitlesModule.h"

namespace Vexal
{

bool WriteVexalHeader(FileIO::CDataFile& file, const CModelData& model)
{
    Data::CKeyParam header = Data::KeyInfo(Data::MODULE_KEY_TITLES);
    header.m_nCount = 1;
    file.WriteHeader(header);
    file.WriteObjectStart(0);
    model.Titles().Write(file);
    model.ProgTitles().Write(file);
    // The check is optional: both readers accept a record that ends before it.
    if (model.Titles().HasCheck()) model.Titles().WriteCheck(file);
    file.WriteObjectEnd(0);
    file.WriteEnd();
    file.WriteArrayEnd(0);
    file.WriteEnd();
    return true;
}

bool ReadVexalHeader(FileIO::CDataFile& file, CModelData& model)
{
    if (file.IsJson())
    {
        const rapidjson::Value& modules = file.GetCurrentRJObject();
        if (!modules.IsObject()) return false;
        const std::string& name = Data::KeyInfo(Data::MODULE_KEY_TITLES).m_sName;
        auto it = modules.FindMember(name.c_str());
        if (it == modules.MemberEnd() || !file.SetCurrentRJArray(it->value)) return false;
        file.SetBaseArrayRJItem();
        {
            // Written whole by every file of this program: a titles record without them was
            // cut short (the checker and date checked are newer and may be left out).
            FileIO::ExpectedMembers expected(file);
            model.Titles().Read(file);
            model.ProgTitles().Read(file);
        }
        // Read outside the expected-members scope, so a record without the check's members still
        // reads.
        model.Titles().ReadCheck(file);
        file.FinishCurrentObject();
        file.FinishCurrentArray();
        return true;
    }
    Data::CKeyParam header;
    if (!file.ReadHeader(header)) return false;
    if (header.m_nKey != Data::MODULE_KEY_TITLES)
        throw FileIO::DataFileError("the file holds no model (its first module is not the titles)");
    model.Titles().Read(file);
    model.ProgTitles().Read(file);
    // A text record written without the check ends right after the program titles, so the check is
    // read only if text remains.
    if (file.TextBeforeRecordEnd()) model.Titles().ReadCheck(file);
    file.ReadEnd();
    return true;
}

} // namespace Vexal

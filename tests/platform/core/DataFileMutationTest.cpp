// Damaged files never crash or abort the reader: thousands of mutations of a
// valid text and JSON file are read the way the modules read them, and every
// failure arrives as a DataFileError (text) or a refused parse (JSON).
#include "platform/core/DataFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Vexal;
using namespace Vexal::FileIO;

namespace
{

std::string ValidFile(bool bJson)
{
    std::unique_ptr<CDataFile> w;
    if (bJson)
        w = std::make_unique<CJSONDataFile>(false);
    else
        w = std::make_unique<CDataFile>();
    w->SetMode(1);
    for (int key : {206100, 206070})
    {
        Data::CKeyParam h = Data::KeyInfo(key);
        h.m_nCount = 2;
        w->WriteHeader(h);
        for (int i = 0; i < 2; ++i)
        {
            w->WriteObjectStart(0);
            w->WriteInt(3, 539);
            w->WriteInt(i + 1, 463);
            w->WriteDouble(0.1 * i, 530);
            w->WriteString("Clay \"x\"", 538);
            w->WriteBOOL(true, 541);
            w->WriteObjectStart(435);
            w->WriteVdouble3(1.5, -0.0, 1e300, 441);
            w->WriteObjectEnd(435);
            w->WriteObjectEnd(0);
            w->WriteEnd();
        }
        w->WriteArrayEnd(0);
        w->WriteEnd();
    }
    EXPECT_TRUE(w->Close());
    return w->Output();
}

// Reads one record the way a record reads itself.
void ReadRecord(CDataFile& f)
{
    int n = 0, count = 0;
    double d = 0, x = 0, y = 0, z = 0;
    std::string s;
    bool b = false;
    f.ReadInt(n, 539);
    f.ReadCount(count, 463);
    f.ReadDouble(d, 530);
    f.ReadString(s, 538);
    f.ReadBOOL(b, 541);
    if (f.SelectCurrentObject(435))
    {
        f.ReadVdouble3(x, y, z, 441);
        f.FinishCurrentObject();
    }
    else if (!f.IsJson())
        f.ReadVdouble3(x, y, z);
}

void ReadText(const std::string& text)
{
    CDataFile f;
    f.SetText(text);
    try
    {
        Data::CKeyParam h;
        while (f.ReadHeader(h))
        {
            try
            {
                for (int i = 0; i < h.m_nCount; ++i)
                {
                    ReadRecord(f);
                    f.ReadEnd();
                }
            }
            catch (const DataFileError&)
            {
                if (!f.ReadToEnd(2)) return; // as the module framing: reading stops
            }
        }
    }
    catch (const DataFileError&)
    {
    }
}

void ReadJson(const std::string& text)
{
    CDataFile f;
    if (!f.ParseJsonText(text) || !f.OpenModuleContainer()) return;
    const rapidjson::Value& modules = f.GetCurrentRJObject();
    for (auto m = modules.MemberBegin(); m != modules.MemberEnd(); ++m)
    {
        if (!f.SetCurrentRJArray(m->value)) continue;
        try
        {
            for (const rapidjson::Value& element : m->value.GetArray())
            {
                f.SetCurrentRJObject(element);
                ReadRecord(f); // an impossible count is a DataFileError
                f.FinishCurrentObject();
                double d = 0;
                ReadJsonNumber(element, d);
            }
        }
        catch (const DataFileError&)
        {
            f.ResetScope();
            continue;
        }
        f.SetBaseArrayRJItem();
        f.FinishCurrentObject();
        f.FinishCurrentArray();
    }
}

std::string Mutate(std::string s, std::mt19937& rng)
{
    static const char pieces[] = "\"\\;(){}[],:\n0123456789-eE.NaYESMODULEND ";
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e)
    {
        std::size_t pos = rng() % s.size();
        switch (rng() % 6)
        {
        case 4: // a number grown to a count as large as the file, or larger
        {
            const std::size_t at = s.find_first_of("0123456789", pos);
            if (at == std::string::npos) break;
            const std::size_t end = std::min(s.find_first_not_of("0123456789", at), s.size());
            s.replace(at, end - at, std::to_string(s.size() * (1 + rng() % 8)));
            break;
        }
        case 5: // nesting grown: deep brackets, braces or parentheses
        {
            static const char* const kOpenClose[] = {"[]", "{}", "()"};
            const char* oc = kOpenClose[rng() % 3];
            const std::size_t depth = 1 + rng() % 20000;
            s.insert(pos, std::string(depth, oc[0]) + std::string(depth, oc[1]));
            break;
        }
        case 0:
            s.erase(pos, 1 + rng() % 8);
            break; // cut
        case 1:
            s.insert(pos, 1, pieces[rng() % (sizeof pieces - 1)]);
            break; // insert
        case 2:
            s[pos] = static_cast<char>(rng() % 256);
            break; // change a byte
        default:
            s.resize(pos);
            break; // truncate
        }
    }
    return s;
}

TEST(DataFileMutation, DamagedTextFilesNeverCrash)
{
    const std::string valid = ValidFile(false);
    ReadText(valid);
    std::mt19937 rng(12345);
    for (int i = 0; i < 3000; ++i)
        ReadText(Mutate(valid, rng));
}

TEST(DataFileMutation, DamagedJsonFilesNeverCrash)
{
    const std::string valid = ValidFile(true);
    ReadJson(valid);
    std::mt19937 rng(54321);
    for (int i = 0; i < 3000; ++i)
        ReadJson(Mutate(valid, rng));
}

} // namespace

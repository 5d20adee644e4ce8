#pragma once
// Writes one record into a one-module data file (text or JSON) and reads it
// back, the way the data-file modules frame their records.

#include "platform/core/DataFile.h"
#include "platform/core/KeyParam.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace ModelTest
{

using Vexal::FileIO::CDataFile;

inline constexpr int kTestModuleKey = 206100;

// framed: the harness opens an unnamed element around the record (records
// that open their own object or element pass false).
inline std::string WriteOne(bool json, const std::function<void(CDataFile&)>& write,
                            bool framed = true)
{
    std::unique_ptr<CDataFile> f;
    if (json)
        f = std::make_unique<Vexal::FileIO::CJSONDataFile>();
    else
    {
        f = std::make_unique<CDataFile>();
        f->SetMode(1);
    }
    f->SetVersion(3, false);
    Vexal::Data::CKeyParam h = Vexal::Data::KeyInfo(kTestModuleKey);
    h.m_nCount = 1;
    f->WriteHeader(h);
    if (framed) f->WriteObjectStart(Vexal::StorageName());
    write(*f);
    if (framed) f->WriteObjectEnd(Vexal::StorageName());
    f->WriteEnd();
    f->WriteArrayEnd(Vexal::StorageName());
    f->WriteEnd();
    EXPECT_TRUE(f->Close()) << f->LastError();
    return f->Output();
}

// Reads the first record of the module; the reader stands in the record's
// element (JSON) or at its first value (text).
inline void ReadOne(bool json, const std::string& text, const std::function<void(CDataFile&)>& read)
{
    CDataFile f;
    if (json)
    {
        ASSERT_TRUE(f.ParseJsonText(text)) << f.LastError();
        ASSERT_TRUE(f.OpenModuleContainer());
        ASSERT_TRUE(f.SelectCurrentArrayByName(Vexal::Data::KeyInfo(kTestModuleKey).m_sName));
        const rapidjson::Value& arr = f.GetCurrentRJObject();
        ASSERT_TRUE(arr.IsArray());
        ASSERT_GE(arr.Size(), 1u);
        f.SetCurrentRJObject(arr[0]);
        read(f);
        f.FinishCurrentObject();
    }
    else
    {
        f.SetText(text);
        Vexal::Data::CKeyParam h;
        ASSERT_TRUE(f.ReadHeader(h));
        read(f);
        EXPECT_TRUE(f.ReadEnd()) << "record end not where expected";
    }
}

// A text data file of one module of the given version around hand-written
// record values (our own text syntax).
inline std::string TextModule(int version, const std::string& values)
{
    return "XEBDATA 3\nMODULE " + std::to_string(kTestModuleKey) + " " + std::to_string(version) +
           " 0 1 \"Soil Data\"\n" + values + " ;\nEND\n";
}

} // namespace ModelTest

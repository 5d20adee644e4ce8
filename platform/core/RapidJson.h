#pragma once
// The one way to include RapidJSON in this program: include this header, never
// <rapidjson/...> directly. RapidJSON's assertions then throw
// Vexal::FileIO::JsonAssertion instead of aborting, so malformed input or a
// misuse is an error the caller can report.

#include <stdexcept>

namespace Vexal::FileIO
{
class JsonAssertion : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};
} // namespace Vexal::FileIO

#ifdef RAPIDJSON_ASSERT
#error "RapidJSON was included before platform/core/RapidJson.h"
#endif
#define RAPIDJSON_ASSERT(x)                                                                        \
    do                                                                                             \
    {                                                                                              \
        if (!(x)) throw ::Vexal::FileIO::JsonAssertion("JSON library assertion failed: " #x);      \
    } while (0)
#define RAPIDJSON_HAS_STDSTRING 1

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

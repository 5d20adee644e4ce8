#pragma once
// The JSON member name of every JSON name id.
//
// Each id has one fixed member name, and no two ids share a name, so a member
// can never be taken for another one in any JSON object. The names are part of
// the ".json" file format: never change one that has been released.
//
// Ids below 10000 are the record ids of the model; ids from 10000 on belong to
// this program's own library objects (units, titles, history, materials, ...).
// A layer that needs ids of its own registers them once at start-up with
// RegisterJsonName (from a function it calls, not from a static object in a
// static library, which the linker may drop).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vexal
{

using JsonNameID = int;

// Ids of this library's own objects.
inline constexpr JsonNameID JSON_ID_DATA_FILE_ROOT = 1287; // root array of a JSON data file
inline constexpr JsonNameID JSON_ID_VALUE = 10000;         // "Value" of a number given as an object
inline constexpr JsonNameID JSON_ID_DISPLAY_UNITS = 10001; // array of the unit set's units
inline constexpr JsonNameID JSON_ID_DIMENSION = 10002;     // a dimension number
inline constexpr JsonNameID JSON_ID_UNIT = 10003;          // a unit text
inline constexpr JsonNameID JSON_ID_FORMAT = 10004;        // format name of the schema module
inline constexpr JsonNameID JSON_ID_GENERATION = 10005;    // format generation of the schema module
inline constexpr JsonNameID JSON_ID_MODULE_RECORDS = 10006; // the schema's list of modules written
inline constexpr JsonNameID JSON_ID_MODULE = 10007;         // a module's member name in that list
inline constexpr JsonNameID JSON_ID_RECORDS = 10008;        // the number of records it holds

// The member name of an id; empty when the id has none (id 0 has none).
const std::string& JsonName(JsonNameID id);

// The id of a member name; 0 when no id has that name.
JsonNameID JsonNameIdFromName(std::string_view name);

// Adds an id with its name. False (and nothing changes) when the id or the
// name is already taken by a different pairing, the id is not positive or the
// name is empty. Registering an identical pair again returns true.
bool RegisterJsonName(JsonNameID id, std::string_view name);

// Every (id, name) pair, sorted by id.
std::vector<std::pair<JsonNameID, std::string>> JsonNameTable();

} // namespace Vexal

// A fully populated model and the comparison of two models, for the data-file module tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/XebData.h"

#include "platform/core/RapidJson.h"

namespace Vexal::Data::ModuleTest
{

// Every record kind, several of each: composed and explicit sections, results with message
// lines and p-y adjustments, pushover results, NaN fields, texts with tabs, quotes and UTF-8.
void Populate(XebData& model);

// Compares everything the data file carries; each difference is a test failure naming the part.
void ExpectSameModel(const XebData& expected, const XebData& actual);

// Module keys of a text file in file order (the titles module included).
std::vector<int> TextModuleKeys(const std::string& text);

// A parsed JSON document as text again.
std::string JsonText(const rapidjson::Document& doc);

// The whole file of a model, text or JSON; fails the test when the write fails.
std::string WriteToText(XebData& model, bool json);

// The bundled examples' folder.
std::filesystem::path Examples();

// An example as the batch analysis leaves it (analysed and saved), read back.
void ReadAnalysedExample(const std::string& name, XebData& model);

// The analysed steel-pipe example in JSON, as the batch tool leaves it (made once).
const std::string& SteelPipeJson();

// Messages one a line, for a test's failure text and its searches.
std::string Joined(const std::vector<std::string>& messages);

} // namespace Vexal::Data::ModuleTest

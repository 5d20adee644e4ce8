// A fully populated model and the comparison of two models, for the data-file module tests.
#pragma once

#include <string>
#include <vector>

#include "model/XebData.h"

namespace Vexal::Data::ModuleTest
{

// Every record kind, several of each: composed and explicit sections, results with message
// lines and p-y adjustments, pushover results, NaN fields, texts with tabs, quotes and UTF-8.
void Populate(XebData& model);

// Compares everything the data file carries; each difference is a test failure naming the part.
void ExpectSameModel(const XebData& expected, const XebData& actual);

// Module keys of a text file in file order (the titles module included).
std::vector<int> TextModuleKeys(const std::string& text);

// The whole file of a model, text or JSON; fails the test when the write fails.
std::string WriteToText(XebData& model, bool json);

} // namespace Vexal::Data::ModuleTest

#pragma once
// The shape page of the section wizard: a shape and up to three dimensions become the
// description text of the outline (docs/sections.md), which the composition dialog then
// reads like typed text.

#include <array>
#include <string>
#include <vector>

namespace Xeb::Sections
{

struct ShapeChoice
{
    const char* name;                    // shown in the page's list
    const char* keyword;                 // of the outline grammar
    std::vector<const char*> dimensions; // labels of the dimensions, in the grammar's order
};

// The shapes the page offers, in its order.
const std::vector<ShapeChoice>& ShapeChoices();

// The description of shape i with its dimensions (in the user's unit); empty, with the
// reason, when they describe no outline.
std::string ShapeDescription(int shape, const std::array<double, 3>& dims, double lengthFactor,
                             std::string* why = nullptr);

// The page's shape and dimensions of a description (shape 0 and zeros when it names none).
int ShapeOfDescription(const std::string& text, double lengthFactor, std::array<double, 3>& dims);

} // namespace Xeb::Sections

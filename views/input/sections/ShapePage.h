#pragma once
// The shape page of the section wizard: a shape and its dimensions, or a profile of the steel
// catalogue, become the description text of the outline (docs/sections.md), which the
// composition dialog then reads like typed text.

#include "platform/core/Unit.h"
#include "platform/sections/SteelCatalogue.h"

#include <array>
#include <string>
#include <vector>

namespace Xeb::Sections
{

inline constexpr int kMaxShapeDims = 5;

struct ShapeChoice
{
    const char* name;                    // shown in the page's list
    const char* keyword;                 // of the outline grammar; empty for the catalogue
    std::vector<const char*> dimensions; // labels of the dimensions, in the grammar's order
};

// The shapes the page offers, in its order; the last is the steel catalogue.
const std::vector<ShapeChoice>& ShapeChoices();
// The index of the steel catalogue in ShapeChoices.
int CatalogueShape();

// The description of shape i with its dimensions (in the user's unit); empty, with the
// reason, when they describe no outline.
std::string ShapeDescription(int shape, const std::array<double, kMaxShapeDims>& dims,
                             double lengthFactor, std::string* why = nullptr);

// The page's shape and dimensions of a description (shape 0 and zeros when it names none).
int ShapeOfDescription(const std::string& text, double lengthFactor,
                       std::array<double, kMaxShapeDims>& dims);

// A profile of the catalogue as it is picked on the page: the outline of one pile element
// turned for the bending axis chosen.
struct CatalogueChoice
{
    const Vexal::Data::CSteelProfile* profile = nullptr;
    bool minor = false;
};
// The catalogue profile whose outline a description is (no profile when none is).
CatalogueChoice CatalogueOfDescription(const std::string& text, double lengthFactor);
// Its description in the user's unit.
std::string CatalogueDescription(const CatalogueChoice& choice, double lengthFactor);
// Its properties as the page lists them, in the user's length unit: area, second moment,
// elastic and plastic moduli about the axis of bending, and the width the soil sees.
std::string CatalogueSummary(const CatalogueChoice& choice, const Vexal::Data::CUnit& units);

} // namespace Xeb::Sections

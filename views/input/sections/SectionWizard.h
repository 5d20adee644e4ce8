#pragma once
// The section wizard: prepares the section composition dialog from the model (design
// code, cover, material and bar lists, the default steel) and takes an accepted section
// back into a pile section. The dialog itself is behind ISecCompDialog, so that the
// desktop shows its window and the tests answer from a script.

#include "document/XebDoc.h"
#include "views/input/tables/SectionTable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Xeb::Sections
{

// Everything the composition dialog starts from, and what it gives back on OK.
struct SecCompSetup
{
    Vexal::Data::CSection section;
    int index = 0; // the component being composed
    Vexal::Data::Design::CConcCode code{0, -1};
    std::string steelCode; // display name of the steel design code
    Vexal::Data::CUnit units;
    int memberType = Vexal::Data::MemberComposed;
    std::vector<int> memberTypes;
    std::vector<int> materialTypes;
    Vexal::Util::CGradeHelper grades;      // concrete grades, then the model's steels
    Vexal::Util::CGradeHelper steelGrades; // steel grades
    Vexal::Util::CRebarHelper rebars;
    Vexal::Util::CBarHelper bars;
    Vexal::Util::CMatHelper materials;                          // stays empty
    Vexal::Util::CGradeHelper concGrades;                       // stays empty
    std::vector<Vexal::Data::Design::CMatRebar> rebarMaterials; // the model's own
    std::vector<Vexal::Data::CBarInput> barInputs;
    double position = 0.0; // along the member, percent
};

class ISecCompDialog
{
public:
    virtual ~ISecCompDialog() = default;
    // Shows the dialog on setup; true on OK (setup then holds the result). May throw.
    virtual bool DoModal(SecCompSetup& setup) = 0;
};

using SecCompDialogFactory = std::function<std::unique_ptr<ISecCompDialog>()>;

// The name of the steel material a model without steel gains.
inline constexpr const char* kDefaultSteelName = "Default BS5950";

class CSectionWizard : public Tables::ISectionWizard
{
public:
    CSectionWizard(CXebDoc& doc, SecCompDialogFactory dialogs)
        : m_doc(doc), m_dialogs(std::move(dialogs))
    {
    }

    // Cancel, or a dialog that fails, leaves the section as it was (a model without
    // steel keeps its new default steel). A failure is reported.
    bool Run(Vexal::Data::RuzPileSect& section, const std::string& name) override;

    // The set-up the dialog would get for a section (steps before the dialog); adds the
    // default steel to a model without steel.
    SecCompSetup Prepare(Vexal::Data::CSection& section, const std::string& name);

private:
    CXebDoc& m_doc;
    SecCompDialogFactory m_dialogs;
};

} // namespace Xeb::Sections

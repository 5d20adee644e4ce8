#pragma once
// The node-level and pile-property tables. Both edit a list of pile records (level,
// section, and the width and bending stiffness taken from the section):
//   - by node, both edit the node list;
//   - by level, the pile table edits the pile levels without the last one (the toe,
//     whose level the general data set) and the node table shows the generated nodes,
//     read-only.
// Each table sits beside the model sketch in a split frame. What a table asks of the
// windows around it (repaint the sketch, reload an open general-data form, reopen or
// raise the other table's view) goes out as requests, which the frame carries out once
// the table's own action has returned.

#include "views/input/tables/RecordTable.h"

#include <functional>
#include <string>
#include <vector>

namespace Xeb::Tables
{

// The requests of the node and pile tables to the windows around them.
enum class PileViewRequest
{
    RepaintSketch,
    ReloadGeneralData, // when a "General Data" view is open
    ReopenNodeLevels,  // close the open "Node Levels" view and open it again
    CloseNodeLevels,   // close it (there are no nodes to show)
    RaiseNodeLevels,   // bring it to the top
    ReopenPileProperties,
    RaisePileProperties,
};

inline constexpr const char* kNoValidSections = "No Valid Sections";
inline constexpr const char* kDescendingOrder = "Enter nodes in descending order";
inline constexpr const char* kNodesReferenced =
    "The selected nodes cannot be deleted as this will result in references for existing "
    "loads/displacements, restraints and/or soils falling outside the available node range.";
inline constexpr const char* kNodeTableByLevel =
    "Xeb is currently set to allow data input by level.  The node levels table is intended to "
    "show the generated node set and is for information only. To set pile levels use the Pile "
    "Properties table or switch to input by node.";

class DataTable : public ModelTable
{
public:
    enum Kind
    {
        KindNodes = 0,
        KindPile = 1,
    };
    enum Column
    {
        FLevel = 1,
        FSection,
    };

    DataTable(CXebDoc& doc, Kind kind) : ModelTable(doc), m_nKind(kind) {}

    Kind TableKind() const { return m_nKind; }
    bool SectionsAvailable() const { return m_bSectionsAvailable; }
    const std::vector<std::string>& SectionNames() const { return m_sectionNames; }
    // Whether deleting n rows would leave loads, restraints or strata pointing past the
    // last node (the message is shown when it would).
    bool CanDeleteNodes(int n);

    // Where the requests go (the split frame; tests record them).
    std::function<void(PileViewRequest)> m_request;

protected:
    void DefineTable() override;
    bool IsRedefineHint(long hint) const override;
    void LoadRec(int row) override;
    bool SaveRec(int row) override;
    bool MoveRecs(int kind, int first, int last, int count) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;
    bool ValidateMove(int kind, int first, int last, int count) override;
    // The split frame answers help requests.

private:
    // The list the rows stand for: the pile levels for the pile table by level, else the
    // node list.
    std::vector<Vexal::Data::RuzXebPile>& ShownList();
    bool NodeTableByLevel() const { return m_nKind == KindNodes && !ByNode(); }
    bool PileTableByLevel() const { return m_nKind == KindPile && !ByNode(); }
    void LoadSectionNames();
    bool CheckField(int row, int field, bool show);
    // The section of combo entry b into a record, with its width and bending stiffness;
    // nothing for a blank entry or one that names no section.
    void ApplySection(int b, Vexal::Data::RuzXebPile& pile) const;
    void StoreByLevel(int row, int b);
    void Request(PileViewRequest r)
    {
        if (m_request) m_request(r);
    }
    // The two reopen steps that end every change, in the order of the table's kind.
    void ReopenViews();

    Kind m_nKind;
    bool m_bSectionsAvailable = true;
    std::vector<std::string> m_sectionNames;
};

class NodeDataTable : public DataTable
{
public:
    explicit NodeDataTable(CXebDoc& doc) : DataTable(doc, KindNodes) {}
};

class PileDataTable : public DataTable
{
public:
    explicit PileDataTable(CXebDoc& doc) : DataTable(doc, KindPile) {}
};

} // namespace Xeb::Tables

#pragma once
// The split views "Node Levels" and "Pile Properties": one child frame split in two, the
// model sketch on the left and the node or pile table on the right. The sketch is a
// picture view like the results plot: it prints, previews, copies and saves a picture,
// from its canvas and (Save Picture, Print Preview) from the table beside it too.
//
// The sketch view is the frame's view (the document's view list holds it); it owns the
// table view, which lives outside that list: the sketch passes the document's updates,
// its activation and its closing on to the table, and stores the table's pending row
// when asked. The table's requests (repaint the sketch, reload the general-data form,
// reopen or raise the other table's view) are carried out once its action has returned.

#include "views/common/wx/ViewDocument.h"
#include "views/input/tables/PileTables.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/graphics/ModelSketch.h"
#include "views/output/graphics/wx/PictureView.h"

#include <memory>

class wxSplitterWindow;

namespace Xeb
{

class CSketchView : public CPictureView, public IPendingRow
{
public:
    // The sketch pane's width at creation, the table's, and the narrowest either may be.
    static constexpr int kSketchWidth = 300;
    static constexpr int kTableWidth = 900;
    static constexpr int kMinimumPaneWidth = 100;

    // tpl: TplNodeLevels or TplPileProps.
    explicit CSketchView(int tpl);
    ~CSketchView() override;
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    bool CommitPendingRow() override;

    const wxString& ViewTitle() const { return Caption(); }
    CTableView* Table() const { return m_pTable.get(); }
    wxSplitterWindow* Splitter() const { return m_pSplitter; }
    const Plot::ModelSketch& Sketch() const { return m_sketch; }
    // How often the sketch was drawn (a redraw follows each change of the model).
    int DrawCount() const { return m_nDraws; }
    // The help context of the frame by the document's data-view selector (0: none).
    Xeb::HelpContext HelpContext() const;
    // The table's grid: typing goes into the table beside the sketch.
    wxWindow* KeyboardWindow() const override;

protected:
    void Render(wxDC& dc, wxSize size, double k, Plot::PlotFrame& frame) override;
    bool SaveMetafile(const std::string& path, wxSize page, std::string& error) override;

private:
    void Carry(Tables::PileViewRequest r);
    // The sketch's pane at its preferred width while the table's columns fit beside it,
    // narrower (down to its minimum) while they do not.
    void FitPanes();

    int m_nTemplate;
    std::unique_ptr<CTableView> m_pTable;
    wxSplitterWindow* m_pSplitter = nullptr;
    int m_nSketchWidth = kSketchWidth; // preferred: as made, or as the user dragged it
    Plot::ModelSketch m_sketch;
    int m_nDraws = 0;
};

// The view factory of "Node Levels" (TplNodeLevels) and "Pile Properties" (TplPileProps).
wxView* MakeSketchView(int tpl);

} // namespace Xeb

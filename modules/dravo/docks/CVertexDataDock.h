#pragma once

#include "modules/dravo/docks/CDravoItemDock.h"

class CVertex;

namespace Ui
{
class CVertexDataDock;
}

// One vertex of a Dravo simulation: its name, position name and coordinates,
// typed or placed by one point picked in the view. Each change is one undo step.
class CVertexDataDock : public CDravoItemDock
{
    Q_OBJECT

public:
    explicit CVertexDataDock(QWidget* parent = nullptr);
    ~CVertexDataDock() override;

    // Forgets every vertex shown, ends a waiting pick and empties the fields.
    void initializeData();
    void clearData() override;
    void updateData() override;
    // "Vertex: <full name>", or "Vertex: Not Selected".
    void refreshTitle() override;
    // Ends a waiting pick, then does what the frame does.
    void hideDock() override;
    // Stores the numbers of the coordinate fields (a field that holds no finite
    // number keeps its component) and ends a waiting pick.
    void updateCoordinate();
    // A picked point while a pick waits: shown and stored once.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;
    // The vertex shown; null when there is none.
    CVertex* getVertex() const;
    // Whether the dock waits for a picked point.
    bool getIsPicking() const { return m_nPickState == 0; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotRefreshRelativeLists();
    void SlotRefreshAll() override;
    void on_m_pNameE_editingFinished();
    void on_m_pPositionE_editingFinished();
    void on_m_pXE_editingFinished();
    void on_m_pYE_editingFinished();
    void on_m_pZE_editingFinished();
    void on_m_pPickB_clicked();
    void on_m_pCloseB_clicked();

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;

private:
    // Stores the text as the vertex's name (occurrence 0) or position name (1).
    void changeName(qint64 index, const QString& text);
    // Ends a waiting pick and releases the view's point picking.
    void endPick();

    Ui::CVertexDataDock* m_pUi;
    // -1: no pick waiting; 0: the next picked point is the position.
    qint64 m_nPickState = -1;
};

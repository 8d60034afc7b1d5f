#pragma once

#include "core/IVector3D.h"
#include "ui/docks/CDockWidget.h"
#include "ui/postdocks/CDockObjectMemory.h"

class CItem;
class CSurfaceSelectable;
class ISimulation;
class QSpinBox;

namespace Ui
{
class CSurfaceDataDock;
}

// Edits one grid surface of a structured block: the constant direction and
// index, the clipping ranges of the two other directions (M follows the
// constant direction, N follows M), nodes or cell centres, and the line
// thickness. Every change but the line thickness is one undoable step of the
// surface's simulation. Ids only; the surface opened per view and simulation
// is remembered.
class CSurfaceDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CSurfaceDataDock(QWidget* parent = nullptr);
    ~CSurfaceDataDock() override;

    // Forgets every surface, sets up the sliders and clears the dock.
    void initializeData();
    void clearData();
    // Shows the current surface, or clears and disables the dock.
    void updateData();
    // Shows the clipping labels, ranges, values and sliders, leaving the edited spin box (or none) alone.
    void refreshClipping(const QSpinBox* sender);
    // Sets the start or end of the M or N range as one undoable step; an unchanged end does nothing.
    void setSurfaceLimits(bool isM, bool isStart, qint64 index);
    // Takes the surface remembered for the pair (or none); available while the simulation exists.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets the surface of the current view and simulation and hides.
    void hideDock() override;

    // The current surface, or null.
    CSurfaceSelectable* currentSurface() const;

public slots:
    // Shows the current surface's line thickness; writes nothing.
    void UpdateLineThicknessInSurfaceDataDock();
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotSelectableDisplayOnNodes(ISelectable* pSelectable);
    // Refills the dock after undo and redo while it is shown.
    void SlotRefreshAll() override;
    void SlotMMinChanged(double dValue);
    void SlotMMaxChanged(double dValue);
    void SlotNMinChanged(double dValue);
    void SlotNMaxChanged(double dValue);
    void SlotConstValueChanged(double dValue);

private slots:
    void on_m_pConstDirectionCB_currentIndexChanged(int index);
    void on_m_pConstValueE_valueChanged(int value);
    void on_m_pMDirectionStartE_valueChanged(int value);
    void on_m_pMDirectionEndE_valueChanged(int value);
    void on_m_pNDirectionStartE_valueChanged(int value);
    void on_m_pNDirectionEndE_valueChanged(int value);
    void on_m_pCloseB_clicked();
    void on_m_pDisplayOnCB_currentIndexChanged(int index);
    void on_m_pLineThicknessSurfaceE_valueChanged(double value);

private:
    // The current surface with its simulation and item; false when any of them is missing.
    bool findSurface(CSurfaceSelectable** surface, ISimulation** simulation, CItem** item) const;
    // The counts the surface's indices run over: nodes, or cells (at least one) in cell display.
    static IVector3D shownCounts(const CSurfaceSelectable* surface, const CItem* item);

    Ui::CSurfaceDataDock* m_pUi;
    CDockObjectMemory m_Memory;
    bool m_bIsUpdating = false;
};

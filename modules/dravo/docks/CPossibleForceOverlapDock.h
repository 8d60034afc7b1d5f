#pragma once

#include "ui/docks/CDockWidget.h"

#include <QTimer>
#include <QVector>

class CDravoSimulation;
class ISelectable;
class QTreeWidgetItem;

namespace Ui
{
class CPossibleForceOverlapDock;
}

// The list of a Dravo simulation's possible force overlaps: filtered by zone
// names, shown in the view as they are selected, searched for with an angle
// and a distance tolerance (over all zones or a chosen subset), and made into
// force overlaps in one undo step. After a change of a simulation's items
// (selectables changed, made or deleted; an undo or redo) the list keeps what
// still stands of what the search found: a suggestion goes, with its outline,
// while one of its zones, their grids, placements or walls changed or while
// the force overlap Create made of it is there, and comes back when that is
// undone. Select All typed in the list selects its rows.
class CPossibleForceOverlapDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CPossibleForceOverlapDock(QWidget* parent = nullptr);
    ~CPossibleForceOverlapDock() override;

    // Forgets the simulation and the zone subset.
    void initializeData();
    // Follows the active simulation: a new one starts afresh, the same one drops suggestions whose zones are gone.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Clears the list's selection, forgets the simulation and view, and hides.
    void hideDock() override;
    // Closes the other docks and shows this one on the active simulation.
    void showPossibleForceOverlap();
    // Rebuilds the rows, one per suggestion whose two zones exist; the views are drawn again
    // when a shown suggestion changed, or always with redraw.
    void refreshPossibleForceOverlap(bool redraw = false);
    // Whether a row passes the filter text (either zone name, letter case ignored).
    bool isPassFilter(QTreeWidgetItem* row) const;
    // The simulation listed; null when there is none.
    CDravoSimulation* getSimulation() const;

public slots:
    // After an undo or redo: brings the suggestions up to what stands, then refreshes.
    void SlotRefreshAll() override;
    void SlotRefreshData();
    void on_m_pCloseB_clicked();
    void on_m_pCreateB_clicked();
    void on_m_pSearchB_clicked();
    void on_m_pForcingList_itemSelectionChanged();
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pZonesSubSetCB_clicked(bool checked);

private:
    // Notes the simulation of a changed, made or deleted selectable (not a suggestion's own)
    // for checkSuggestions, once the event that changed it is over.
    void noteChange(ISelectable* selectable);
    // Brings the suggestions of the simulations noted up to what stands; refreshes the rows when
    // the listed simulation's changed, and redraws each simulation whose list changed while it
    // showed a suggestion.
    void checkSuggestions();
    // Whether a suggestion of the simulation is drawn (its row selected).
    static bool showsSuggestion(const CDravoSimulation& simulation);
    // Shows and selects in the views the suggestions whose rows are selected, hides the others;
    // draws the views again when that changed any, or always with redraw.
    void showSelectedSuggestions(bool redraw = false);

    Ui::CPossibleForceOverlapDock* m_pUi;
    qint64 m_nSimulationId = -1;
    qint64 m_nViewId = -1;
    bool m_bSubsetActive = false;
    QVector<qint64> m_ZoneSubset;
    bool m_bLoading = false;
    // Simulations with changes not yet checked against their suggestions.
    QVector<qint64> m_ChangedSimulationIds;
    QTimer m_CheckTimer;
};

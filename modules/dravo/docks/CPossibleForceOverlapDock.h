#pragma once

#include "ui/docks/CDockWidget.h"

#include <QVector>

class CDravoSimulation;
class QTreeWidgetItem;

namespace Ui
{
class CPossibleForceOverlapDock;
}

// The list of a Dravo simulation's possible force overlaps: filtered by zone
// names, shown in the view as they are selected, searched for with an angle
// and a distance tolerance (over all zones or a chosen subset), and made into
// force overlaps in one undo step.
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
    // Rebuilds the rows, one per suggestion whose two zones exist.
    void refreshPossibleForceOverlap();
    // Whether a row passes the filter text (either zone name, letter case ignored).
    bool isPassFilter(QTreeWidgetItem* row) const;
    // The simulation listed; null when there is none.
    CDravoSimulation* getSimulation() const;

public slots:
    void SlotRefreshData();
    void on_m_pCloseB_clicked();
    void on_m_pCreateB_clicked();
    void on_m_pSearchB_clicked();
    void on_m_pForcingList_itemSelectionChanged();
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pZonesSubSetCB_clicked(bool checked);

private:
    Ui::CPossibleForceOverlapDock* m_pUi;
    qint64 m_nSimulationId = -1;
    qint64 m_nViewId = -1;
    bool m_bSubsetActive = false;
    QVector<qint64> m_ZoneSubset;
    bool m_bLoading = false;
};

#pragma once

#include "modules/dravo/docks/CPhantomDataDock.h"

#include <QVector>

class CFanPhantom;
class CPointDrawable;

namespace Ui
{
class CFanDataDock;
}

// The dock of a fan phantom: the phantom frame with a Geometry page that
// edits the polygon one point at a time (typed, picked, added, removed or
// imported from a points file) and the span. A point marker in the view
// shows the point being edited.
class CFanDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    explicit CFanDataDock(QWidget* parent = nullptr);
    ~CFanDataDock() override;

    qint64 getPhantomKind() const override;
    // The marker of the point being edited (owned by the dock).
    CPointDrawable* getMarker() const { return m_pMarker; }

    // Fills the page and shows the marker in the phantom's views.
    void updateData() override;
    // Hides the marker with the dock.
    void hideDock() override;
    // Moves the marker to the view, then follows the simulation.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // A picked point goes to the point shown.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;

    // The points of a points file the user chooses: a count of at least four, then
    // one "x y z" line per point. Empty when nothing is chosen or the file is refused
    // (with a message).
    QVector<DVector3D> importFanPoints();

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void on_m_pPointSB_valueChanged(int value);
    void on_m_pPointAddB_clicked();
    void on_m_pPointRemoveB_clicked();
    void on_m_pImportB_clicked();
    void on_m_pXYZE_editingFinished();
    void on_m_pXYZB_clicked();
    void on_m_pSpanE_editingFinished();
    void on_m_pSpanE_valueChanged(double);

protected:
    void updateGeometry(CPhantom* phantom) override;
    void clearGeometry() override;
    void enableGeometry(bool enable) override;
    QLineEdit* pointEdit(qint64 target) const override;
    DVector3D getPoint(CPhantom* phantom, qint64 target) const override;
    void setPoint(CPhantom* phantom, qint64 target, const DVector3D& point) override;
    // Every point is picked through the one pick of the point shown.
    qint64 pickTargetOf(qint64) const override { return 0; }
    void showStoredPoint(CPhantom* phantom, qint64 target) override;

private:
    CFanPhantom* getFan() const;
    // Shows a point in the edit and puts the marker on it.
    void showPoint(CFanPhantom* fan, qint64 index);
    // Registers the marker for a view and a simulation.
    void placeMarker(qint64 viewId, qint64 simulationId);
    // The spin box's single step for a span; a span of 0 keeps the step.
    void setSpanStep(double span);

    Ui::CFanDataDock* m_pUi;
    CPointDrawable* m_pMarker = nullptr;
};

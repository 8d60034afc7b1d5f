#pragma once

#include "core/IVector3D.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/IMimeDataHandler.h"

#include <QPointF>
#include <QVector>

class CCurveDrawable;
class CItem;
class CStreamlineSelectable;
class CSurfaceDrawable;
class QComboBox;
class QAbstractSlider;
class QLineEdit;
class QSpinBox;

namespace Ui
{
class CStreamlineDataDock;
}

// Edits one streamline object: its seeds (typed, picked in the view, or
// generated on a segment, a tube, a rectangle of an axis plane or a
// computational plane of a zone, each with a yellow preview in the view),
// the integration direction (one undoable step), the integration itself, the
// seed markers and the line thickness. The dock keeps ids only and looks the
// streamline and the zones up on every use; showing a streamline writes
// nothing to it.
class CStreamlineDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CStreamlineDataDock(QWidget* parent = nullptr);
    ~CStreamlineDataDock() override;

    // Forgets the streamline, makes the hidden previews and resets the seeding state.
    void initializeData();
    // Ends picking, forgets the streamline (the view stays) and hides the previews and the dock.
    void hideDock() override;
    // Adds a picked point as a seed while picking; otherwise gives the view's clicks back.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;
    // Drops are accepted and ignored.
    void handleMimeData(qint64 tableId, const QMimeData* mimeData) override;

    // Shows the current streamline, or empties and disables the dock.
    void updateData();
    void clearData();
    void refreshTitle();
    void enablePanel(bool enable);
    // Rebuilds the seed table from the streamline's seeds.
    void refreshSeedTable();
    // The streamline's own values: its seeds, whether they are shown and the integration direction.
    void showStreamline();
    // Shows the seed table page.
    void switchWidget();

    // Previews of the seeding methods.
    void drawSegment();
    void drawTube();
    void drawRectangle();
    void drawSurface();
    // The rectangle's sliders and their handle signals.
    void initializeRectangle();
    // The full extents of the zones along the rectangle's M, N and constant directions.
    QVector<QPointF> choosePlaneNormal();
    // The default M and N ranges and constant value: the middle of the full extents.
    QVector<QPointF> partialRange();
    // Fills the rectangle's fields and sliders from the zones' extents.
    void refreshRange();
    // Disables a direction in which the zones have no extent.
    void checkRangeZero(QPointF mRange, QPointF nRange, QPointF constantRange);

    // The computational-plane page: sliders, zone list, directions.
    void computationalPlanePageInit();
    void compPSurafaceCB(QComboBox* box);
    void zoneDirectionInitialize(const QString& direction, IVector3D maximum, IVector3D minimum);
    void checkIncrements();
    void getIJKMinMax();

    // The current streamline, or null.
    CStreamlineSelectable* currentStreamline() const;
    qint64 getViewId() const { return m_nViewId; }
    qint64 getSimulationId() const { return m_nSimulationId; }
    CCurveDrawable* getCurveDrawable() const { return m_pCurveDrawable; }
    CSurfaceDrawable* getSurfaceDrawable() const { return m_pSurfaceDrawable; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    // Refills the dock after undo and redo while it is shown.
    void SlotRefreshAll() override;
    // Shows the current streamline's line thickness; writes nothing.
    void UpdateLineThicknessInStreamlineDataDock();
    void SlotMMinChanged(double dValue);
    void SlotMMaxChanged(double dValue);
    void SlotNMinChanged(double dValue);
    void SlotNMaxChanged(double dValue);
    void SlotValueChanged(double dValue);
    void SlotOneMinLimitChanged(double dValue);
    void SlotOneMaxLimitChanged(double dValue);
    void SlotTwoMinLimitChanged(double dValue);
    void SlotTwoMaxLimitChanged(double dValue);

private slots:
    void on_m_pAddSeedB_clicked();
    void on_m_pRemoveSeedB_clicked();
    void on_m_pChoosePointsB_stateChanged(int state);
    void on_m_pSeedMethodCB_currentIndexChanged(int index);
    void on_m_pIntegrationDirectionCB_currentIndexChanged(int index);
    void on_m_pIntegrateB_clicked();
    void on_m_pShowSeedsCB_toggled(bool checked);
    void on_m_pLineThicknessStreamLinesE_valueChanged(double value);
    void on_m_pCloseB_clicked();

    void on_m_pXStartE_editingFinished();
    void on_m_pYStartE_editingFinished();
    void on_m_pZStartE_editingFinished();
    void on_m_pXEndE_editingFinished();
    void on_m_pYEndE_editingFinished();
    void on_m_pZEndE_editingFinished();
    void on_m_pSegmentAddSeeds_clicked();
    void on_m_pTubePlaneNormalE_editingFinished();
    void on_m_pTubeCenterPointE_editingFinished();
    void on_m_pTubeRadiusE_editingFinished();
    void on_m_pTubeSubTubesE_editingFinished();
    void on_m_pSeedsPerTubeE_editingFinished();
    void on_m_pTubeAddSeedsB_clicked();
    void on_m_pMDirectionStartE_2_editingFinished();
    void on_m_pMDirectionEndE_2_editingFinished();
    void on_m_pNDirectionStartE_2_editingFinished();
    void on_m_pNDirectionEndE_2_editingFinished();
    void on_m_pConstantDirE_editingFinished();
    void on_m_pRectangeAddSeedsB_clicked();

    void on_m_pCPZoneCB_currentIndexChanged(int index);
    void on_m_pCPConstantDirectionCB_currentIndexChanged(int index);
    void on_m_pCPConstantValueSB_valueChanged(int value);
    void on_m_pCPConstantValueS_valueChanged(int value);
    void on_m_pCPLimitOneLowerSB_valueChanged(int value);
    void on_m_pCPLimitOneUpperSB_valueChanged(int value);
    void on_m_pCPLimitTwoLowerSB_valueChanged(int value);
    void on_m_pCPLimitTwoUpperSB_valueChanged(int value);
    void on_m_pCPAddSeedB_clicked();

private:
    // Adds seeds to the current streamline and rebuilds the table.
    void addSeeds(const QVector<DVector3D>& seeds);
    // Redraws the views of the current streamline's simulation.
    void refreshViews() const;
    // Gives the view's clicks back when picking.
    void stopPicking();
    // Registers the previews for the streamline's view and simulation.
    void placePreviews();
    // The seeds each method's fields give; none while the dock writes its widgets (segment, tube).
    QVector<DVector3D> segmentSeedList() const;
    QVector<DVector3D> tubeSeedList() const;
    QVector<DVector3D> rectangleSeedList() const;
    // The segment's ends from the six fields.
    void segmentEnds(DVector3D* start, DVector3D* end) const;
    // The rectangle's plane (0 XY, 1 XZ, 2 YZ), -1 for none.
    int rectanglePlane() const;
    // The plane labels of the rectangle page.
    void refreshPlaneLabels(int plane);
    // Clamps a rectangle field into its bounds, writes it back and moves its handle.
    void clampRectangleField(QLineEdit* field, double low, double high, int decimals, int slider, int handle);
    // The zone item of a row of the zone list (through its zone selectable), null for none.
    CItem* zoneItem(int row) const;
    // Sets the plane page up for the zone of a row and the constant direction, and draws it.
    void setUpZone(int row);
    // The current row's zone item id and node counts; false without a zone.
    bool currentZone(qint64* itemId, IVector3D* nodes) const;
    // Gives the constant value to the plane page's other widget and redraws the preview.
    void copyConstantValue(QAbstractSlider* slider, QSpinBox* box, int value);
    // Writes a rectangle slider's handle into its field and redraws the preview.
    void writeHandle(QLineEdit* field, double value);
    // Draws the preview of a seeding method (1 segment, 2 tube, 3 rectangle, 4 plane).
    void drawPreview(int method);
    // Gives a limit slider's handle, cut to a whole number, to its spin box.
    void setLimitBox(QSpinBox* box, double value);
    // Clamps a limit spin box between its bounds and moves its slider handle.
    void clampLimit(bool first, bool lower, int value);

    Ui::CStreamlineDataDock* m_pUi;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nSelectableId = -1;
    qint64 m_nPickState = -1;
    bool m_bIsUpdating = false;
    bool m_bPlaneConnected = false;
    CCurveDrawable* m_pCurveDrawable = nullptr;
    CSurfaceDrawable* m_pSurfaceDrawable = nullptr;
    QPointF m_mDirectionRange;
    QPointF m_nDirectionRange;
    QPointF m_constDirectionRange;
    IVector3D m_ijkMin{1, 1, 1};
    IVector3D m_ijkMax{1, 1, 1};
    qint64 m_nIncrementI = -1;
    qint64 m_nIncrementJ = -1;
    qint64 m_nIncrementK = -1;
};

#pragma once

#include "core/DVector3D.h"
#include "ui/docks/CTransformDataDock.h"

class QWidget;

namespace Ui
{
class CRotateDataDock;
}

// Rotates the selected items by an angle in degrees about an axis: parallel
// to X, Y or Z through a start point ("Rotation Axis"), or through a start and
// an end point ("2 Point Rotation"). Points are typed or picked in the view.
class CRotateDataDock : public CTransformDataDock
{
    Q_OBJECT

public:
    explicit CRotateDataDock(QWidget* parent = nullptr);
    ~CRotateDataDock() override;

    void initializeData() override;
    void saveState() const override;
    void loadState() override;
    // Takes the start or end point the pick buttons asked for.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;

protected:
    CTransform buildTransform() const override;
    bool hasTransform() const override;

private slots:
    void on_m_pRotationAxisCB_clicked();
    void on_m_pPointRotationCB_clicked();
    void on_m_pRotationAxisE_currentIndexChanged(int index);
    void on_m_pStartPointB_clicked();
    void on_m_pEndPointB_clicked();
    void on_m_pApplyB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pRotateAngleE_textChanged(const QString& text);
    void on_m_pXStartE_textChanged(const QString& text);
    void on_m_pYStartE_textChanged(const QString& text);
    void on_m_pZStartE_textChanged(const QString& text);
    void on_m_pXEndE_textChanged(const QString& text);
    void on_m_pYEndE_textChanged(const QString& text);
    void on_m_pZEndE_textChanged(const QString& text);

private:
    // A typed coordinate (0 x, 1 y, 2 z) of the start or end point.
    void changeCoordinate(bool start, int axis, const QString& text);
    // The end point one unit from the start point along the direction, shown in its edits.
    void deriveEndPoint(int direction);
    // Shows a point in its three edits.
    void showPoint(bool start);
    // Enables or disables the end-point widgets.
    void enableEndPoint(bool enable);

    Ui::CRotateDataDock* m_pUi;
    double m_dAngle = 0.0;
    DVector3D m_StartPoint;
    DVector3D m_EndPoint{1.0, 0.0, 0.0};
    // -1 none, 0 the next picked point is the start point, 1 the end point.
    qint64 m_nPickMode = -1;
};

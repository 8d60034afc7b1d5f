#pragma once

#include "core/DVector3D.h"
#include "ui/docks/CTransformDataDock.h"

namespace Ui
{
class CTranslateDataDock;
}

// Moves the selected items by an offset: the end point minus the start point,
// both picked in the view (picking starts when the dock opens), or a vector
// typed into the offset field (taken on Return, on leaving the field and on OK).
class CTranslateDataDock : public CTransformDataDock
{
    Q_OBJECT

public:
    explicit CTranslateDataDock(QWidget* parent = nullptr);
    ~CTranslateDataDock() override;

    void initializeData() override;
    void saveState() const override;
    void loadState() override;
    // Takes the start point, then the end point; later clicks are ignored.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;

protected:
    CTransform buildTransform() const override;
    // No move until the end point differs from the start point.
    bool hasTransform() const override;

private slots:
    void on_m_pClearB_clicked();
    void on_m_pApplyB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pOffsetE_editingFinished();

private:
    // Shows a point in its three value labels.
    void showPoint(bool start);

    Ui::CTranslateDataDock* m_pUi;
    DVector3D m_StartPoint;
    DVector3D m_EndPoint;
    // 0 the next picked point is the start point, 1 the end point, 2 both are taken.
    qint64 m_nPickCount = 0;
};

#pragma once

#include "core/DVector3D.h"
#include "ui/docks/CTransformDataDock.h"

namespace Ui
{
class CScaleDataDock;
}

// Scales the selected items uniformly by a factor about an anchor point,
// typed or picked in the view.
class CScaleDataDock : public CTransformDataDock
{
    Q_OBJECT

public:
    explicit CScaleDataDock(QWidget* parent = nullptr);
    ~CScaleDataDock() override;

    void initializeData() override;
    void saveState() const override;
    void loadState() override;
    // Takes the anchor point the pick button asked for.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;

protected:
    CTransform buildTransform() const override;
    bool hasTransform() const override;

private slots:
    void on_m_pAnchorPointB_clicked();
    void on_m_pApplyB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pScaleFactorE_editingFinished();
    void on_m_pAnchorPointE_editingFinished();

private:
    Ui::CScaleDataDock* m_pUi;
    double m_dFactor = 1.0;
    DVector3D m_AnchorPoint;
    // -1 none, 0 the next picked point is the anchor point.
    qint64 m_nPickMode = -1;
};

#pragma once

#include "ui/docks/CTransformDataDock.h"

namespace Ui
{
class CMirrorDataDock;
}

// Mirrors the selected items across the plane x = 0, y = 0 or z = 0: Y Plane
// on the first opening in a run, the plane of the last closing afterwards.
class CMirrorDataDock : public CTransformDataDock
{
    Q_OBJECT

public:
    explicit CMirrorDataDock(QWidget* parent = nullptr);
    ~CMirrorDataDock() override;

    // Opens as the frame does and shows the preview of its plane at once.
    void setSelectableList(const QVector<ISelectable*>& selectables) override;
    void initializeData() override;
    void saveState() const override;
    void loadState() override;

protected:
    CTransform buildTransform() const override;
    bool getIsPointReceiver() const override { return false; }

private slots:
    void on_m_pApplyB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pMirrorPlaneCB_currentIndexChanged(int index);

private:
    Ui::CMirrorDataDock* m_pUi;
};

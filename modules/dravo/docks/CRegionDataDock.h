#pragma once

#include "modules/dravo/docks/CPhantomDataDock.h"

namespace Ui
{
class CRegionDataDock;
}

// The dock of a region phantom: the phantom frame with a Geometry page of the
// box's start and end corners, component by component (an empty component
// leaves the box open on that side), each corner typed or picked.
class CRegionDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    // Pick targets of the two corners.
    enum RegionPick_e : qint64
    {
        PickStart = 0,
        PickEnd = 1
    };

    explicit CRegionDataDock(QWidget* parent = nullptr);
    ~CRegionDataDock() override;

    qint64 getPhantomKind() const override;
    // Stores both corners from the six edits in one undo step; ends a pick.
    void updatePhantomGeometry();
    // A picked point fills the corner being picked and is stored.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;

public slots:
    void on_m_pStartB_clicked();
    void on_m_pEndB_clicked();
    void on_m_pXminE_editingFinished();
    void on_m_pYminE_editingFinished();
    void on_m_pZminE_editingFinished();
    void on_m_pXmaxE_editingFinished();
    void on_m_pYmaxE_editingFinished();
    void on_m_pZmaxE_editingFinished();

protected:
    void updateGeometry(CPhantom* phantom) override;
    void clearGeometry() override;
    void enableGeometry(bool enable) override;
    QLineEdit* pointEdit(qint64 target) const override;
    DVector3D getPoint(CPhantom* phantom, qint64 target) const override;
    void setPoint(CPhantom* phantom, qint64 target, const DVector3D& point) override;

private:
    // The three edits of a corner.
    QVector<QLineEdit*> cornerEdits(qint64 corner) const;

    Ui::CRegionDataDock* m_pUi;
};

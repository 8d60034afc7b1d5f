#pragma once

#include "modules/dravo/docks/CPhantomDataDock.h"

#include <QPointF>

namespace Ui
{
class CCylinderDataDock;
}

// The dock of a cylinder phantom: the phantom frame with a Geometry page of
// the two face centres (typed or picked) and the inner and outer radius of
// each face, whose spin boxes keep 0 <= inner <= outer.
class CCylinderDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    explicit CCylinderDataDock(QWidget* parent = nullptr);
    ~CCylinderDataDock() override;

    qint64 getPhantomKind() const override;
    // Stores a face centre (face 1 or face 2) as the frame's point change.
    void changeCenter(const DVector3D& point, bool isFace1);
    void changeCenter(const QString& text, bool isFace1);
    // Stores one radius unless it equals the stored one; a refused pair changes nothing.
    void changeRadius(double value, bool isFace1, bool isInner, bool showMessage);

public slots:
    void on_m_pCenter1E_editingFinished();
    void on_m_pCenter1B_clicked();
    void on_m_pInner1E_editingFinished();
    void on_m_pOuter1E_editingFinished();
    void on_m_pCenter2E_editingFinished();
    void on_m_pCenter2B_clicked();
    void on_m_pInner2E_editingFinished();
    void on_m_pOuter2E_editingFinished();
    void on_m_pInner1E_valueChanged(double);
    void on_m_pOuter1E_valueChanged(double);
    void on_m_pInner2E_valueChanged(double);
    void on_m_pOuter2E_valueChanged(double);

protected:
    void updateGeometry(CPhantom* phantom) override;
    void clearGeometry() override;
    void enableGeometry(bool enable) override;
    QLineEdit* pointEdit(qint64 target) const override;
    DVector3D getPoint(CPhantom* phantom, qint64 target) const override;
    void setPoint(CPhantom* phantom, qint64 target, const DVector3D& point) override;

private:
    // Gives the two boxes of a face their range and step from the radii (inner, outer).
    void setRadiusLimits(bool isFace1, const QPointF& radii);

    Ui::CCylinderDataDock* m_pUi;
};

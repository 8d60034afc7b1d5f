#pragma once

#include "modules/dravo/docks/CPhantomDataDock.h"

namespace Ui
{
class CEllipsoidDataDock;
}

// The dock of an ellipsoid phantom: the phantom frame with a Geometry page of
// the axis ends A1 and A2 (typed or picked) and the semi-axis B across them.
class CEllipsoidDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    explicit CEllipsoidDataDock(QWidget* parent = nullptr);
    ~CEllipsoidDataDock() override;

    qint64 getPhantomKind() const override;
    // Stores A1 (true) or A2 (false) as the frame's point change.
    void changePoint(const DVector3D& point, bool isA1);
    void changePoint(const QString& text, bool isA1);

public slots:
    void on_m_pA1E_editingFinished();
    void on_m_pA1B_clicked();
    void on_m_pA2E_editingFinished();
    void on_m_pA2B_clicked();
    void on_m_pBE_editingFinished();
    void on_m_pBE_valueChanged(double);

protected:
    void updateGeometry(CPhantom* phantom) override;
    void clearGeometry() override;
    void enableGeometry(bool enable) override;
    QLineEdit* pointEdit(qint64 target) const override;
    DVector3D getPoint(CPhantom* phantom, qint64 target) const override;
    void setPoint(CPhantom* phantom, qint64 target, const DVector3D& point) override;

private:
    // Stores B unless it equals the stored one.
    void changeB();

    Ui::CEllipsoidDataDock* m_pUi;
};

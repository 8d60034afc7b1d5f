#pragma once

#include "modules/dravo/docks/CPhantomDataDock.h"

namespace Ui
{
class CEllipseDataDock;
}

// The dock of an ellipse phantom: the phantom frame with a Geometry page of
// the axis ends A1 and A2 (typed or picked), the semi-axis B, the angle about
// the axis and the span.
class CEllipseDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    explicit CEllipseDataDock(QWidget* parent = nullptr);
    ~CEllipseDataDock() override;

    qint64 getPhantomKind() const override;
    // Stores A1 (true) or A2 (false) as the frame's point change.
    void changePoint(const DVector3D& point, bool isA1);
    void changePoint(const QString& text, bool isA1);

public slots:
    void on_m_pA1E_editingFinished();
    void on_m_pA1B_clicked();
    void on_m_pA2E_editingFinished();
    void on_m_pA2B_clicked();
    void on_m_pAngleE_editingFinished();
    void on_m_pAngleE_valueChanged(double);
    void on_m_pSpanE_editingFinished();
    void on_m_pSpanE_valueChanged(double);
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
    // The value keys of the page.
    enum Value_e
    {
        ValueB,
        ValueAngle,
        ValueSpan
    };
    // Stores a box's value unless it equals the stored one.
    void changeValue(Value_e value);

    Ui::CEllipseDataDock* m_pUi;
};

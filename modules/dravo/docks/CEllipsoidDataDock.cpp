/*
 * Shows and edits the two axis ends and the B value of the ellipsoid phantom in the dock. Stored
 * values reach the widgets in updateGeometry; points are written back through the base class's
 * changePoint and B through changeB. Both signals of the B box end in changeB, which ignores calls
 * during loading and values equal to the stored one, so filling the page does not count as an
 * edit.
 */
#include "modules/dravo/docks/CEllipsoidDataDock.h"

#include "ui_CEllipsoidDataDock.h"

#include "framework/CPreferences.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CEllipsoidPhantom.h"

#include <cmath>
#include <limits>

CEllipsoidDataDock::CEllipsoidDataDock(QWidget* parent) : CPhantomDataDock(parent), m_pUi(new Ui::CEllipsoidDataDock)
{
    // The widgets must exist before frameWidgetsOf can collect them, so setupUi runs first.
    m_pUi->setupUi(this);
    setFrameWidgets(frameWidgetsOf(*m_pUi));
    Preferences()->updateFont(this, false);
    initializeData();
}

CEllipsoidDataDock::~CEllipsoidDataDock()
{
    delete m_pUi;
}

qint64 CEllipsoidDataDock::getPhantomKind() const
{
    return PhantomKindEllipsoid;
}

void CEllipsoidDataDock::updateGeometry(CPhantom* phantom)
{
    auto* ellipsoid = dynamic_cast<CEllipsoidPhantom*>(phantom);
    // With no phantom, or one that is not an ellipsoid, the widgets keep their contents.
    if (!ellipsoid)
        return;
    m_pUi->m_pA1E->setText(pointText(ellipsoid->getA1()));
    m_pUi->m_pA2E->setText(pointText(ellipsoid->getA2()));
    const double b = ellipsoid->getParameterDouble("B", 0.25);
    // Setting the value first would clamp it to the range left from before. The lower bound, 2 to
    // the power -52, is about 2.2e-16.
    m_pUi->m_pBE->setRange(std::ldexp(1.0, -52), std::numeric_limits<double>::max());
    m_pUi->m_pBE->setValue(b);
    m_pUi->m_pBE->setSingleStep(b * 0.1);
}

void CEllipsoidDataDock::clearGeometry()
{
    m_pUi->m_pA1E->clear();
    m_pUi->m_pA2E->clear();
    // This can emit valueChanged and call changeB, which returns early while loading or when there
    // is no ellipsoid.
    m_pUi->m_pBE->setValue(1);
}

void CEllipsoidDataDock::enableGeometry(bool enable)
{
    const Ui::CEllipsoidDataDock& ui = *m_pUi;
    for (QWidget* widget : std::initializer_list<QWidget*>{ui.m_pA1T, ui.m_pA1E, ui.m_pA1B, ui.m_pA2T, ui.m_pA2E,
                                                           ui.m_pA2B, ui.m_pBT, ui.m_pBE})
        widget->setEnabled(enable);
}

QLineEdit* CEllipsoidDataDock::pointEdit(qint64 target) const
{
    // The same numbering, 0 for A1 and 1 for A2, is used by getPoint, setPoint and the
    // startPicking calls.
    return target == 0 ? m_pUi->m_pA1E : target == 1 ? m_pUi->m_pA2E : nullptr;
}

DVector3D CEllipsoidDataDock::getPoint(CPhantom* phantom, qint64 target) const
{
    auto* ellipsoid = dynamic_cast<CEllipsoidPhantom*>(phantom);
    // The caller gets a default-constructed point here and cannot tell it from a real one, so the
    // phantom's kind has to be checked beforehand if that matters.
    if (!ellipsoid)
        return DVector3D();
    return target == 0 ? ellipsoid->getA1() : ellipsoid->getA2();
}

void CEllipsoidDataDock::setPoint(CPhantom* phantom, qint64 target, const DVector3D& point)
{
    auto* ellipsoid = dynamic_cast<CEllipsoidPhantom*>(phantom);
    if (!ellipsoid)
        return;
    if (target == 0)
        ellipsoid->setA1(point);
    else
        ellipsoid->setA2(point);
}

void CEllipsoidDataDock::changePoint(const DVector3D& point, bool isA1)
{
    // Without the qualifier the call would not compile, since the overloads of this class hide the
    // base ones that take a target number.
    CPhantomDataDock::changePoint(isA1 ? 0 : 1, point);
}

void CEllipsoidDataDock::changePoint(const QString& text, bool isA1)
{
    CPhantomDataDock::changePoint(isA1 ? 0 : 1, text);
}

void CEllipsoidDataDock::changeB()
{
    if (getIsLoading())
        return;
    const double value = m_pUi->m_pBE->value();
    CDravoSimulation* simulation = getSimulation();
    auto* ellipsoid = dynamic_cast<CEllipsoidPhantom*>(getPhantom());
    // The comparison is exact, and its default of 0.25 has to stay equal to the one in
    // updateGeometry, or an ellipsoid with no stored B would seem edited as soon as its box is
    // left.
    if (!ellipsoid || ellipsoid->getParameterDouble("B", 0.25) == value)
        return;
    // The setter must stay between startItemsAction and endAction so that the change belongs to
    // the action.
    simulation->startItemsAction(QVector<const CItem*>{ellipsoid});
    ellipsoid->setB(value);
    simulation->endAction(false);
    {
        CLoadingGuard guard(this);
        // The step is taken from the stored B after the change: a B of 2 gives steps of 0.2.
        m_pUi->m_pBE->setSingleStep(ellipsoid->getParameterDouble("B", 0.25) * 0.1);
    }
    simulation->refreshViews();
}

void CEllipsoidDataDock::on_m_pA1E_editingFinished()
{
    changePoint(m_pUi->m_pA1E->text(), true);
}

void CEllipsoidDataDock::on_m_pA2E_editingFinished()
{
    changePoint(m_pUi->m_pA2E->text(), false);
}

void CEllipsoidDataDock::on_m_pA1B_clicked()
{
    startPicking(0);
}

void CEllipsoidDataDock::on_m_pA2B_clicked()
{
    startPicking(1);
}

void CEllipsoidDataDock::on_m_pBE_editingFinished()
{
    changeB();
}

void CEllipsoidDataDock::on_m_pBE_valueChanged(double)
{
    // One typed value can arrive twice, from here and from the end of editing; changeB's equality
    // test drops the repeat.
    on_m_pBE_editingFinished();
}

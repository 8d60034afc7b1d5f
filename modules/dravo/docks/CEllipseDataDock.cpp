/*
 * Ties the Geometry page's boxes to the ellipse phantom the dock shows. updateGeometry copies the
 * stored values into the widgets, and edits travel back through changePoint for the two axis ends
 * and through changeValue for the three numbers. The point methods share a target number, 0 for A1
 * and 1 for A2. Number boxes report both while they change and when editing ends, so changeValue
 * drops calls made during loading or with a value that is already stored.
 */
#include "modules/dravo/docks/CEllipseDataDock.h"

#include "ui_CEllipseDataDock.h"

#include "framework/CPreferences.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CEllipsePhantom.h"

#include <cmath>
#include <limits>

CEllipseDataDock::CEllipseDataDock(QWidget* parent) : CPhantomDataDock(parent), m_pUi(new Ui::CEllipseDataDock)
{
    // setupUi has to come first: it creates the widgets that frameWidgetsOf reads, and it connects
    // the on_..._ slots by name, so renaming a slot or widget silently breaks its connection.
    m_pUi->setupUi(this);
    setFrameWidgets(frameWidgetsOf(*m_pUi));
    Preferences()->updateFont(this, false);
    initializeData();
}

CEllipseDataDock::~CEllipseDataDock()
{
    // Frees only the struct of widget pointers; the widgets are children of the dock and go with
    // it.
    delete m_pUi;
}

qint64 CEllipseDataDock::getPhantomKind() const
{
    return PhantomKindEllipse;
}

void CEllipseDataDock::updateGeometry(CPhantom* phantom)
{
    auto* ellipse = dynamic_cast<CEllipsePhantom*>(phantom);
    // A null phantom or one of another kind fails the cast and leaves the page as it was.
    if (!ellipse)
        return;
    m_pUi->m_pA1E->setText(pointText(ellipse->getA1()));
    m_pUi->m_pA2E->setText(pointText(ellipse->getA2()));
    const double b = ellipse->getParameterDouble("B", 0.25);
    // The range is set before the value because a spin box clamps setValue to its current range.
    m_pUi->m_pBE->setRange(std::ldexp(1.0, -52), std::numeric_limits<double>::max());
    m_pUi->m_pBE->setValue(b);
    // One step is a tenth of the value, so a B of 0.25 moves by 0.025.
    m_pUi->m_pBE->setSingleStep(b * 0.1);
    m_pUi->m_pAngleE->setValue(ellipse->getParameterDouble("AngleDeg", 0));
    m_pUi->m_pAngleE->setSingleStep(1);
    const double span = ellipse->getParameterDouble("Span", 1);
    // lowest() is the most negative double, which lets the span go below zero; min() would be the
    // smallest positive one.
    m_pUi->m_pSpanE->setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    m_pUi->m_pSpanE->setValue(span);
    m_pUi->m_pSpanE->setSingleStep(span * 0.1);
}

void CEllipseDataDock::clearGeometry()
{
    m_pUi->m_pA1E->clear();
    m_pUi->m_pA2E->clear();
    // A box that gets a new value emits valueChanged and so reaches changeValue, which stores
    // nothing while the dock is loading or has no ellipse.
    m_pUi->m_pBE->setValue(1);
    m_pUi->m_pAngleE->setValue(0);
    m_pUi->m_pSpanE->setValue(1);
}

void CEllipseDataDock::enableGeometry(bool enable)
{
    const Ui::CEllipseDataDock& ui = *m_pUi;
    // A widget added to the page must be added here too, or it keeps its enabled state.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui.m_pA1T, ui.m_pA1E, ui.m_pA1B, ui.m_pA2T, ui.m_pA2E, ui.m_pA2B, ui.m_pBT,
                                         ui.m_pBE, ui.m_pAngleT, ui.m_pAngleE, ui.m_pSpanT, ui.m_pSpanE})
        widget->setEnabled(enable);
}

QLineEdit* CEllipseDataDock::pointEdit(qint64 target) const
{
    // Targets other than 0 and 1 give null here, while getPoint and setPoint take any nonzero
    // target as A2.
    return target == 0 ? m_pUi->m_pA1E : target == 1 ? m_pUi->m_pA2E : nullptr;
}

DVector3D CEllipseDataDock::getPoint(CPhantom* phantom, qint64 target) const
{
    auto* ellipse = dynamic_cast<CEllipsePhantom*>(phantom);
    if (!ellipse)
        return DVector3D();
    return target == 0 ? ellipse->getA1() : ellipse->getA2();
}

void CEllipseDataDock::setPoint(CPhantom* phantom, qint64 target, const DVector3D& point)
{
    auto* ellipse = dynamic_cast<CEllipsePhantom*>(phantom);
    if (!ellipse)
        return;
    if (target == 0)
        ellipse->setA1(point);
    else
        ellipse->setA2(point);
}

void CEllipseDataDock::changePoint(const DVector3D& point, bool isA1)
{
    // The class name is needed because the two overloads declared here hide the base class's
    // changePoint.
    CPhantomDataDock::changePoint(isA1 ? 0 : 1, point);
}

void CEllipseDataDock::changePoint(const QString& text, bool isA1)
{
    CPhantomDataDock::changePoint(isA1 ? 0 : 1, text);
}

void CEllipseDataDock::changeValue(Value_e which)
{
    // Filling the boxes emits valueChanged too; without this test, loading a phantom would write
    // its values back as an edit.
    if (getIsLoading())
        return;
    QDoubleSpinBox* box = which == ValueB ? m_pUi->m_pBE : which == ValueAngle ? m_pUi->m_pAngleE : m_pUi->m_pSpanE;
    const double value = box->value();
    CDravoSimulation* simulation = getSimulation();
    auto* ellipse = dynamic_cast<CEllipsePhantom*>(getPhantom());
    if (!ellipse)
        return;
    const char* key = which == ValueB ? "B" : which == ValueAngle ? "AngleDeg" : "Span";
    // These defaults must match the ones in updateGeometry. A phantom without a stored B shows
    // 0.25, and only the same default here makes that box count as unchanged.
    const double def = which == ValueB ? 0.25 : which == ValueAngle ? 0 : 1;
    // When editing ends on a value that valueChanged has already stored, the call stops here and
    // no second action is made.
    if (ellipse->getParameterDouble(key, def) == value)
        return;
    simulation->startItemsAction(QVector<const CItem*>{ellipse});
    if (which == ValueB)
        ellipse->setB(value);
    else if (which == ValueAngle)
        ellipse->setAngleDeg(value);
    else
        ellipse->setSpan(value);
    simulation->endAction(false);
    // The angle keeps its fixed step of 1. B and Span rescale theirs: when B goes from 0.25 to
    // 0.5, the step goes from 0.025 to 0.05.
    if (which != ValueAngle) {
        CLoadingGuard guard(this);
        box->setSingleStep(ellipse->getParameterDouble(key, def) * 0.1);
    }
    simulation->refreshViews();
}

void CEllipseDataDock::on_m_pA1E_editingFinished()
{
    changePoint(m_pUi->m_pA1E->text(), true);
}

void CEllipseDataDock::on_m_pA2E_editingFinished()
{
    changePoint(m_pUi->m_pA2E->text(), false);
}

void CEllipseDataDock::on_m_pA1B_clicked()
{
    startPicking(0);
}

void CEllipseDataDock::on_m_pA2B_clicked()
{
    startPicking(1);
}

void CEllipseDataDock::on_m_pBE_editingFinished()
{
    changeValue(ValueB);
}

void CEllipseDataDock::on_m_pAngleE_editingFinished()
{
    changeValue(ValueAngle);
}

void CEllipseDataDock::on_m_pSpanE_editingFinished()
{
    changeValue(ValueSpan);
}

void CEllipseDataDock::on_m_pBE_valueChanged(double)
{
    // Storing on each change, not just at the end of editing, makes arrow and wheel steps take
    // effect at once.
    on_m_pBE_editingFinished();
}

void CEllipseDataDock::on_m_pAngleE_valueChanged(double)
{
    on_m_pAngleE_editingFinished();
}

void CEllipseDataDock::on_m_pSpanE_valueChanged(double)
{
    on_m_pSpanE_editingFinished();
}

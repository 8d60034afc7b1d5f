/*
 * Shows and edits the two face centres and the two radius pairs of a cylinder phantom. The base
 * dock works through the overrides here: one group fills, clears and enables the geometry widgets,
 * another maps a point target to its line edit and to the model. Centre edits go to the base
 * class's point change, while radius edits go through changeRadius, which stores a whole inner and
 * outer pair in one action. The loading state shared with the base keeps values written by the
 * dock from coming back as edits.
 */
#include "modules/dravo/docks/CCylinderDataDock.h"

#include "ui_CCylinderDataDock.h"

#include "framework/CPreferences.h"
#include "modules/dravo/model/CCylinderPhantom.h"
#include "modules/dravo/model/CDravoSimulation.h"

#include <limits>

namespace
{
// Inner and outer radius used for a face whose parameter is not stored, x being the inner one.
const QPointF g_DefaultRadii(0, 0.5);
} // namespace

CCylinderDataDock::CCylinderDataDock(QWidget* parent) : CPhantomDataDock(parent), m_pUi(new Ui::CCylinderDataDock)
{
    // This must run first: it creates the widgets that the next line hands to the frame, and it
    // connects the on_... slots by their names.
    m_pUi->setupUi(this);
    setFrameWidgets(frameWidgetsOf(*m_pUi));
    Preferences()->updateFont(this, false);
    initializeData();
}

CCylinderDataDock::~CCylinderDataDock()
{
    // Frees only the form's struct of pointers; the widgets are children of the dock and go with
    // it.
    delete m_pUi;
}

qint64 CCylinderDataDock::getPhantomKind() const
{
    return PhantomKindCylinder;
}

void CCylinderDataDock::setRadiusLimits(bool isFace1, const QPointF& radii)
{
    // A narrower range can clamp the value a box holds and emit valueChanged, which without the
    // guard would reach changeRadius as an edit.
    CLoadingGuard guard(this);
    QDoubleSpinBox* inner = isFace1 ? m_pUi->m_pInner1E : m_pUi->m_pInner2E;
    QDoubleSpinBox* outer = isFace1 ? m_pUi->m_pOuter1E : m_pUi->m_pOuter2E;
    inner->setRange(0, radii.y());
    inner->setSingleStep(radii.x() * 0.1);
    outer->setRange(radii.x(), std::numeric_limits<double>::max());
    outer->setSingleStep(radii.y() * 0.1);
}

void CCylinderDataDock::updateGeometry(CPhantom* phantom)
{
    auto* cylinder = dynamic_cast<CCylinderPhantom*>(phantom);
    if (!cylinder)
        return;
    m_pUi->m_pCenter1E->setText(pointText(cylinder->getP0()));
    const QPointF r0 = cylinder->getParameterQPointF("R0", g_DefaultRadii);
    // The limits go in before the values, because a spin box clamps setValue to its current range:
    // with an old maximum of 0.5, a new inner radius of 2 would show as 0.5.
    setRadiusLimits(true, r0);
    m_pUi->m_pInner1E->setValue(r0.x());
    m_pUi->m_pOuter1E->setValue(r0.y());
    m_pUi->m_pCenter2E->setText(pointText(cylinder->getP1()));
    const QPointF r1 = cylinder->getParameterQPointF("R1", g_DefaultRadii);
    setRadiusLimits(false, r1);
    m_pUi->m_pInner2E->setValue(r1.x());
    m_pUi->m_pOuter2E->setValue(r1.y());
}

void CCylinderDataDock::clearGeometry()
{
    m_pUi->m_pCenter1E->clear();
    m_pUi->m_pCenter2E->clear();
    for (QDoubleSpinBox* box : {m_pUi->m_pInner1E, m_pUi->m_pOuter1E, m_pUi->m_pInner2E, m_pUi->m_pOuter2E})
        box->setValue(0);
}

void CCylinderDataDock::enableGeometry(bool enable)
{
    const Ui::CCylinderDataDock& ui = *m_pUi;
    // The list type is spelled out because the widgets are of different classes, from which no
    // common element type can be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.m_pFace1T, ui.m_pCenter1T, ui.m_pCenter1E, ui.m_pCenter1B, ui.m_pInner1T, ui.m_pInner1E, ui.m_pOuter1T,
             ui.m_pOuter1E, ui.m_pFace2T, ui.m_pCenter2T, ui.m_pCenter2E, ui.m_pCenter2B, ui.m_pInner2T, ui.m_pInner2E,
             ui.m_pOuter2T, ui.m_pOuter2E})
        widget->setEnabled(enable);
}

// Targets are 0 for face 1 and 1 for face 2, the numbers startPicking and changePoint are given;
// other targets have no edit.
QLineEdit* CCylinderDataDock::pointEdit(qint64 target) const
{
    return target == 0 ? m_pUi->m_pCenter1E : target == 1 ? m_pUi->m_pCenter2E : nullptr;
}

DVector3D CCylinderDataDock::getPoint(CPhantom* phantom, qint64 target) const
{
    auto* cylinder = dynamic_cast<CCylinderPhantom*>(phantom);
    if (!cylinder)
        return DVector3D();
    return target == 0 ? cylinder->getP0() : cylinder->getP1();
}

void CCylinderDataDock::setPoint(CPhantom* phantom, qint64 target, const DVector3D& point)
{
    auto* cylinder = dynamic_cast<CCylinderPhantom*>(phantom);
    if (!cylinder)
        return;
    if (target == 0)
        cylinder->setP0(point);
    else
        cylinder->setP1(point);
}

void CCylinderDataDock::changeCenter(const DVector3D& point, bool isFace1)
{
    changePoint(isFace1 ? 0 : 1, point);
}

void CCylinderDataDock::changeCenter(const QString& text, bool isFace1)
{
    changePoint(isFace1 ? 0 : 1, text);
}

void CCylinderDataDock::changeRadius(double value, bool isFace1, bool isInner, bool showMessage)
{
    if (getIsLoading())
        return;
    CDravoSimulation* simulation = getSimulation();
    auto* cylinder = dynamic_cast<CCylinderPhantom*>(getPhantom());
    if (!cylinder)
        return;
    const char* key = isFace1 ? "R0" : "R1";
    QPointF radii = cylinder->getParameterQPointF(key, g_DefaultRadii);
    // One edit can arrive twice, through valueChanged and again through editingFinished; the
    // second finds its value stored and opens no action.
    if ((isInner ? radii.x() : radii.y()) == value)
        return;
    if (isInner)
        radii.setX(value);
    else
        radii.setY(value);
    simulation->startItemsAction(QVector<const CItem*>{cylinder});
    // The setter gets the full pair, so typing 0.3 as the inner radius of (0.2, 0.5) sends (0.3,
    // 0.5). The action is ended before the result is tested, so a refusal does not leave it open.
    const bool stored = isFace1 ? cylinder->setR0(radii, showMessage) : cylinder->setR1(radii, showMessage);
    simulation->endAction(false);
    if (!stored)
        return;
    // The pair is read back from the model so that the other box follows: after that edit the
    // outer minimum is 0.3.
    setRadiusLimits(isFace1, cylinder->getParameterQPointF(key, g_DefaultRadii));
    simulation->refreshViews();
}

void CCylinderDataDock::on_m_pCenter1E_editingFinished()
{
    changeCenter(m_pUi->m_pCenter1E->text(), true);
}

void CCylinderDataDock::on_m_pCenter2E_editingFinished()
{
    changeCenter(m_pUi->m_pCenter2E->text(), false);
}

void CCylinderDataDock::on_m_pCenter1B_clicked()
{
    startPicking(0);
}

void CCylinderDataDock::on_m_pCenter2B_clicked()
{
    startPicking(1);
}

void CCylinderDataDock::on_m_pInner1E_editingFinished()
{
    changeRadius(m_pUi->m_pInner1E->value(), true, true, true);
}

void CCylinderDataDock::on_m_pOuter1E_editingFinished()
{
    changeRadius(m_pUi->m_pOuter1E->value(), true, false, true);
}

void CCylinderDataDock::on_m_pInner2E_editingFinished()
{
    changeRadius(m_pUi->m_pInner2E->value(), false, true, true);
}

void CCylinderDataDock::on_m_pOuter2E_editingFinished()
{
    changeRadius(m_pUi->m_pOuter2E->value(), false, false, true);
}

void CCylinderDataDock::on_m_pInner1E_valueChanged(double)
{
    on_m_pInner1E_editingFinished();
}

void CCylinderDataDock::on_m_pOuter1E_valueChanged(double)
{
    on_m_pOuter1E_editingFinished();
}

void CCylinderDataDock::on_m_pInner2E_valueChanged(double)
{
    on_m_pInner2E_editingFinished();
}

void CCylinderDataDock::on_m_pOuter2E_valueChanged(double)
{
    on_m_pOuter2E_editingFinished();
}

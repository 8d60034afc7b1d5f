/*
 * Shows the two corners of a region phantom in six edits and writes them back to it. Typed text
 * and picked points take the same way: a pick only fills the three edits of its corner, then
 * updatePhantomGeometry reads all six and stores both corners as one action. An unset component is
 * held as g_dNotSet and shown as an empty edit. cornerEdits ties a corner to its edits, always in
 * the order x, y, z, and the code that fills or reads them relies on that order.
 */
#include "modules/dravo/docks/CRegionDataDock.h"

#include "ui_CRegionDataDock.h"

#include "framework/CPreferences.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CRegionPhantom.h"
#include "ui/widgets/FiniteNumber.h"

namespace
{
// Marks a component as unset. It is compared with exact equality, which works because the value is
// assigned and stored, never computed.
const double g_dNotSet = 999999;

// A corner component as shown: empty when not set.
QString componentText(double value)
{
    // Six significant digits: 12.345678 is shown as 12.3457.
    return value == g_dNotSet ? QString() : QString::number(value, 'g', 6);
}

// A component from its edit: empty unsets it, a text that is no finite number keeps it.
double readComponent(const QLineEdit* edit, double stored)
{
    // With 2.5 stored, an empty edit gives g_dNotSet, "4" gives 4 and "abc" gives 2.5 again.
    double value = stored;
    switch (readFiniteNumber(edit->text(), &value)) {
    case FiniteTextEmpty:
        return g_dNotSet;
    case FiniteTextNumber:
        return value;
    default:
        return stored;
    }
}
} // namespace

CRegionDataDock::CRegionDataDock(QWidget* parent) : CPhantomDataDock(parent), m_pUi(new Ui::CRegionDataDock)
{
    m_pUi->setupUi(this);
    // Comes after setupUi, which creates the widgets handed to the base class here.
    setFrameWidgets(frameWidgetsOf(*m_pUi));
    Preferences()->updateFont(this, false);
    initializeData();
}

CRegionDataDock::~CRegionDataDock()
{
    delete m_pUi;
}

qint64 CRegionDataDock::getPhantomKind() const
{
    return PhantomKindRegion;
}

QVector<QLineEdit*> CRegionDataDock::cornerEdits(qint64 corner) const
{
    // Any corner other than PickEnd gets the edits of the start corner.
    if (corner == PickEnd)
        return {m_pUi->m_pXmaxE, m_pUi->m_pYmaxE, m_pUi->m_pZmaxE};
    return {m_pUi->m_pXminE, m_pUi->m_pYminE, m_pUi->m_pZminE};
}

void CRegionDataDock::updateGeometry(CPhantom* phantom)
{
    auto* region = dynamic_cast<CRegionPhantom*>(phantom);
    if (!region)
        return;
    for (qint64 corner : {PickStart, PickEnd}) {
        const DVector3D point = corner == PickStart ? region->getStartPoint() : region->getEndPoint();
        const QVector<QLineEdit*> edits = cornerEdits(corner);
        edits.at(0)->setText(componentText(point.x));
        edits.at(1)->setText(componentText(point.y));
        edits.at(2)->setText(componentText(point.z));
    }
}

void CRegionDataDock::clearGeometry()
{
    for (qint64 corner : {PickStart, PickEnd})
        for (QLineEdit* edit : cornerEdits(corner))
            edit->clear();
}

void CRegionDataDock::enableGeometry(bool enable)
{
    const Ui::CRegionDataDock& ui = *m_pUi;
    // The pick buttons stay enabled.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.m_pXT, ui.m_pYT, ui.m_pZT, ui.m_pStartT, ui.m_pEndT, ui.m_pXminE, ui.m_pYminE, ui.m_pZminE,
             ui.m_pXmaxE, ui.m_pYmaxE, ui.m_pZmaxE})
        widget->setEnabled(enable);
}

QLineEdit* CRegionDataDock::pointEdit(qint64) const
{
    // A corner is shown in three edits, not one.
    return nullptr;
}

DVector3D CRegionDataDock::getPoint(CPhantom* phantom, qint64 target) const
{
    auto* region = dynamic_cast<CRegionPhantom*>(phantom);
    // A phantom that is no region yields a point with all three components unset.
    if (!region)
        return DVector3D(g_dNotSet, g_dNotSet, g_dNotSet);
    return target == PickEnd ? region->getEndPoint() : region->getStartPoint();
}

void CRegionDataDock::setPoint(CPhantom* phantom, qint64 target, const DVector3D& point)
{
    auto* region = dynamic_cast<CRegionPhantom*>(phantom);
    if (!region)
        return;
    if (target == PickEnd)
        region->setEndPoint(point);
    else
        region->setStartPoint(point);
}

void CRegionDataDock::updatePhantomGeometry()
{
    // Filling the edits from code must not store them again.
    if (getIsLoading())
        return;
    endPicking();
    CDravoSimulation* simulation = getSimulation();
    auto* region = dynamic_cast<CRegionPhantom*>(getPhantom());
    if (!region)
        return;
    // The enum values serve as indexes: PickStart is 0 and PickEnd is 1. Each component starts
    // from its stored value, which readComponent falls back on.
    DVector3D corners[2] = {region->getStartPoint(), region->getEndPoint()};
    for (qint64 corner : {PickStart, PickEnd}) {
        const QVector<QLineEdit*> edits = cornerEdits(corner);
        DVector3D& point = corners[corner];
        point = DVector3D(readComponent(edits.at(0), point.x), readComponent(edits.at(1), point.y),
                          readComponent(edits.at(2), point.z));
    }
    // The action is opened before the corners change and closed after both are set, so the two
    // belong to one step.
    simulation->startItemsAction(QVector<const CItem*>{region});
    region->setStartPoint(corners[PickStart]);
    region->setEndPoint(corners[PickEnd]);
    simulation->endAction(false);
    simulation->refreshViews();
}

void CRegionDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    const qint64 corner = getPickTarget();
    // Without a corner being picked, the click is not used and the click receiver is set to none.
    if (corner != PickStart && corner != PickEnd) {
        emit SignalMouseClickReceiver(nullptr);
        return;
    }
    {
        // The guard's block ends before updatePhantomGeometry is called, which returns at once
        // while loading is on.
        CLoadingGuard guard(this);
        const QVector<QLineEdit*> edits = cornerEdits(corner);
        edits.at(0)->setText(QString::number(point.x, 'g', 6));
        edits.at(1)->setText(QString::number(point.y, 'g', 6));
        edits.at(2)->setText(QString::number(point.z, 'g', 6));
    }
    updatePhantomGeometry();
}

void CRegionDataDock::on_m_pStartB_clicked()
{
    startPicking(PickStart);
}

void CRegionDataDock::on_m_pEndB_clicked()
{
    startPicking(PickEnd);
}

// Whichever of the six edits is finished, all of them are read and stored together; the handlers
// below do the same.
void CRegionDataDock::on_m_pXminE_editingFinished()
{
    updatePhantomGeometry();
}

void CRegionDataDock::on_m_pYminE_editingFinished()
{
    updatePhantomGeometry();
}

void CRegionDataDock::on_m_pZminE_editingFinished()
{
    updatePhantomGeometry();
}

void CRegionDataDock::on_m_pXmaxE_editingFinished()
{
    updatePhantomGeometry();
}

void CRegionDataDock::on_m_pYmaxE_editingFinished()
{
    updatePhantomGeometry();
}

void CRegionDataDock::on_m_pZmaxE_editingFinished()
{
    updatePhantomGeometry();
}

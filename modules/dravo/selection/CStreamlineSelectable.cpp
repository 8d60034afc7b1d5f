/*
 * Keeps seed points in a tracer and shows them, with the polylines traced from them, through two
 * drawables. Adding or removing a seed changes the tracer first and then the drawables; tracing is
 * a separate step, where the result of integrateSeedList is handed to updateStreamlineDrawable.
 * The tracer's list and the shown list are therefore two copies that can differ between these
 * calls. Display bytes carry the seeds but no polylines, so loaded or duplicated streamlines stay
 * empty until they are traced again.
 */
#include "modules/dravo/selection/CStreamlineSelectable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "view/CMultiLineDrawable.h"
#include "view/CPointCloudDrawable.h"

namespace
{
constexpr double DuplicateVersion = 1.7;
// Lines and seeds stand out against the gray of shaded surfaces and the blue of the background.
const QColor StreamlineColor(255, 215, 0);
} // namespace

CStreamlineSelectable::CStreamlineSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                             bool registerNow)
    : CSelectable(mask, simulationId, viewId, itemId, false), m_Tracer(this)
{
    setColumnCount(2);
    setBaseMask(5);
    setBaseDataDockMask(5);
    setIsSupportAnnotationColormap(true);
    // The lines go into the drawable list before the seeds, the same order in which the display
    // bytes store them.
    m_pLines = new CMultiLineDrawable(simulationId, viewId, itemId);
    m_pLines->setSelectable(this);
    m_pDrawableList.append(m_pLines);
    m_pLines->setWireframeColor(StreamlineColor);
    m_pSeeds = new CPointCloudDrawable(QVector<DVector3D>(), simulationId, viewId, itemId);
    m_pSeeds->setSelectable(this);
    m_pDrawableList.append(m_pSeeds);
    m_pSeeds->setWireframeColor(StreamlineColor);
    // Both drawables are in place before the manager learns of the selectable. With registerNow
    // false the caller has to register it.
    if (registerNow)
        SelectableManager()->addSelectable(this);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CStreamlineSelectable::SlotSelectableDeleted);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CStreamlineSelectable::SlotSelectableChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CStreamlineSelectable::SlotSimulationTimeChanged);
}

CStreamlineSelectable::~CStreamlineSelectable()
{
    // The base announces the deletion when this part is gone: the slots must not hear it.
    disconnect(SelectableManager(), nullptr, this, nullptr);
    disconnect(SimulationManager(), nullptr, this, nullptr);
}

void CStreamlineSelectable::announce()
{
    SelectableManager()->updateSelectable(this);
    // The simulation may be gone already; then only the selectable's change is announced.
    if (ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId()))
        simulation->refreshViews();
}

qint64 CStreamlineSelectable::addSeed(const DVector3D& point)
{
    // The shown polylines stay as they are; the new seed has none until the next integration.
    const qint64 id = m_Tracer.addSeed(point);
    updateSeedDrawable();
    SelectableManager()->updateSelectable(this);
    return id;
}

void CStreamlineSelectable::removeSeedAtId(qint64 id)
{
    // The count is taken before the removal, so the line drawable is set again only when polylines
    // went with the seed. A seed that was never traced leaves it untouched.
    const int before = m_Tracer.getLineList().size();
    if (!m_Tracer.removeSeedAtId(id))
        return;
    if (m_Tracer.getLineList().size() != before)
        m_pLines->setLineList(m_Tracer.getLineList());
    updateSeedDrawable();
    SelectableManager()->updateSelectable(this);
}

void CStreamlineSelectable::updateSeedDrawable()
{
    m_pSeeds->setXYZList(m_Tracer.getSeedList());
    // Setting the points alone would not apply a changed seed switch, so the visibility is worked
    // out again here from the switch and the selectable's own state.
    m_pSeeds->setVisible(m_bShowSeeds && getVisible(false));
    if (ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId()))
        simulation->refreshViews();
}

StreamlineList_t CStreamlineSelectable::integrateSeedList(Intdir_e direction)
{
    const auto* simulation = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(getSimulationId()));
    if (!simulation) {
        // Without a Dravo simulation the old polylines are dropped too, so the tracer does not
        // keep lines that no longer match the returned empty list.
        m_Tracer.clearLineList();
        return StreamlineList_t();
    }
    const double timeCode = SimulationManager()->getSimulationTimeCode(getViewId(), getSimulationId(), false);
    simulation->integrateStreamlines(m_Tracer, direction, timeCode);
    // Nothing is shown yet; the caller passes the list to updateStreamlineDrawable.
    return m_Tracer.getLineList();
}

void CStreamlineSelectable::updateStreamlineDrawable(const StreamlineList_t& lines)
{
    m_pLines->setLineList(lines);
    announce();
}

const StreamlineList_t& CStreamlineSelectable::getLineList() const
{
    return m_pLines->getLineList();
}

void CStreamlineSelectable::setVisible(bool visible, bool)
{
    m_pLines->setVisible(visible);
    m_pSeeds->setVisible(visible && m_bShowSeeds);
}

QString CStreamlineSelectable::getStatusbarString() const
{
    return QStringLiteral("Streamlines - %1").arg(getColumnText(1));
}

QString CStreamlineSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return QStringLiteral("Streamlines");
    if (column == 1)
        return QStringLiteral("Seed amount: %1").arg(m_Tracer.getSeedIdList().size());
    return QString();
}

QByteArray CStreamlineSelectable::saveIdentification() const
{
    CByteWriter writer;
    writer << CSelectable::saveIdentification();
    return writer.bytes();
}

bool CStreamlineSelectable::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    QByteArray inner;
    return reader.read(inner) && CSelectable::isMatchIdentification(inner);
}

void CStreamlineSelectable::writeDispTo(CByteWriter& writer) const
{
    writer << saveDispToByteArray();
}

QByteArray CStreamlineSelectable::saveDispToByteArray() const
{
    CByteWriter writer;
    // loadDispFromByteArray reads these fields in the same order. A new field belongs at the end,
    // behind a check for the end of the bytes as the direction has.
    writer << qint64(m_pDrawableList.size()) << m_pLines->saveDispToByteArray() << m_pSeeds->saveDispToByteArray()
           << m_bShowSeeds << qint64(getParameterInt("IntegratorDirection", IntdirBoth));
    return writer.bytes();
}

bool CStreamlineSelectable::loadDispFromByteArray(const QByteArray& bytes, double version)
{
    // Equal bytes return before anything is touched, which also keeps the polylines now shown.
    if (bytes == saveDispToByteArray())
        return true;
    CByteReader reader(bytes);
    qint64 count = 0;
    QByteArray lines;
    QByteArray seeds;
    bool showSeeds = true;
    if (!reader.read(count) || count != m_pDrawableList.size() || !reader.read(lines) || !reader.read(seeds) ||
        !reader.read(showSeeds))
        return false;
    // The integration direction follows in bytes written since it was kept with the display; older bytes end here.
    qint64 direction = IntdirBoth;
    // The comparison needs IntdirBoth to be the lowest and IntdirBackward the highest value of the
    // enum. A stored value outside them refuses the bytes before either drawable is loaded.
    if (!reader.atEnd() && (!reader.read(direction) || direction < IntdirBoth || direction > IntdirBackward))
        return false;
    if (!m_pLines->loadDispFromByteArray(lines, version) || !m_pSeeds->loadDispFromByteArray(seeds, version))
        return false;
    // The stored seeds replace the current ones; polylines of the old seeds go with them.
    const QVector<DVector3D> points = m_pSeeds->getXYZList();
    // The switch is set before updateSeedDrawable, which reads it for the markers' visibility.
    m_bShowSeeds = showSeeds;
    setParameter("IntegratorDirection", direction, qint64(IntdirBoth));
    // The tracer is filled again from the points the seed drawable has just loaded, in their
    // stored order, so both hold the same seeds.
    m_Tracer.clearSeedList();
    m_pLines->setLineList(StreamlineList_t());
    for (const DVector3D& point : points)
        m_Tracer.addSeed(point);
    updateSeedDrawable();
    SelectableManager()->updateSelectable(this);
    return true;
}

ISelectable* CStreamlineSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CStreamlineSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    duplicate->copySelectableData(this);
    // The seeds reach the copy through these bytes; its polylines have to be traced anew.
    duplicate->loadDispFromByteArray(saveDispToByteArray(), DuplicateVersion);
    return duplicate;
}

void CStreamlineSelectable::SlotSelectableDeleted(ISelectable* selectable)
{
    // The view is not refreshed for this object's own deletion.
    if (selectable != this)
        WidgetManager()->refreshView(getViewId(), false, true);
}

void CStreamlineSelectable::SlotSelectableChanged(ISelectable*)
{
    WidgetManager()->refreshView(getViewId(), false, true);
}

void CStreamlineSelectable::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    // With no polylines shown there is nothing to bring up to date, so seeds not yet traced stay
    // untraced when the time changes.
    if (viewId != getViewId() || simulationId != getSimulationId() || m_pLines->getLineList().isEmpty())
        return;
    const long long stored = getParameterInt("IntegratorDirection", IntdirBoth);
    // A parameter outside the enum's range falls back to both directions instead of being cast to
    // an undefined value.
    const Intdir_e direction = stored >= IntdirBoth && stored <= IntdirBackward ? Intdir_e(stored) : IntdirBoth;
    updateStreamlineDrawable(integrateSeedList(direction));
}

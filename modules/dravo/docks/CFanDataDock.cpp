/*
 * Edits a polygon phantom through a page that shows one of its points at a time, plus its span.
 * The point box counts from 1 while the phantom's list counts from 0, so slots pass the box value
 * minus one. Typed and picked points both go through changePoint of the base class, which reaches
 * the phantom through the overrides given here. Other edits are written between startItemsAction
 * and endAction. Widgets are refilled under a CLoadingGuard, because their signals lead back into
 * the edit slots, which return while loading.
 */
#include "modules/dravo/docks/CFanDataDock.h"

#include "core/RegularFile.h"
#include "ui_CFanDataDock.h"

#include "framework/CDrawableManager.h"
#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CFanPhantom.h"
#include "modules/dravo/module/DravoMasks.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/widgets/FiniteNumber.h"
#include "view/CPointDrawable.h"

#include <QFile>
#include <QTextStream>

#include <cmath>

// The widgets must exist before setFrameWidgets collects them, and the marker before
// initializeData runs. The marker starts hidden, as no point is shown yet.
CFanDataDock::CFanDataDock(QWidget* parent) : CPhantomDataDock(parent), m_pUi(new Ui::CFanDataDock)
{
    m_pUi->setupUi(this);
    setFrameWidgets(frameWidgetsOf(*m_pUi));
    Preferences()->updateFont(this, false);
    m_pMarker = new CPointDrawable(-1, -1, -1);
    m_pMarker->setVisible(false);
    initializeData();
}

CFanDataDock::~CFanDataDock()
{
    // Deleted at once: a deferred deletion would not run after the last event loop.
    delete m_pMarker;
    delete m_pUi;
}

qint64 CFanDataDock::getPhantomKind() const
{
    return PhantomKindFan;
}

CFanPhantom* CFanDataDock::getFan() const
{
    // Null when there is no phantom or it is of another class, so the slots test the result before
    // each edit.
    return dynamic_cast<CFanPhantom*>(getPhantom());
}

// ---------------------------------------------------------------- the marker

void CFanDataDock::placeMarker(qint64 viewId, qint64 simulationId)
{
    // Registered again rather than moved: a move would file the marker under its
    // own simulation (none), where no view draws it.
    DrawableManager()->removeDrawable(m_pMarker);
    // The marker carries the view id itself as well as being registered under it, so both are set
    // together.
    m_pMarker->setViewId(viewId);
    DrawableManager()->addDrawable(viewId, simulationId, m_pMarker);
}

void CFanDataDock::showPoint(CFanPhantom* fan, qint64 index)
{
    // Expects a list index from 0, not the number in the point box.
    const DVector3D point = fan->getPoint(index);
    m_pUi->m_pXYZE->setText(pointText(point));
    m_pMarker->setXYZ(point);
}

void CFanDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // Only a phantom of this dock's kind moves the marker. The base class gets the double click in
    // every case, after the marker has been registered in the clicked view.
    if (getIsAvailable() && selectable && selectable->getMask() == DravoMask::Phantoms) {
        CDravoSimulation* simulation = findDravoSimulation(selectable->getSimulationId());
        const CItem* item = simulation ? simulation->getItem(selectable->getItemId(), -1) : nullptr;
        if (item && item->getItemKind() == getPhantomKind())
            placeMarker(selectable->getViewId(), selectable->getSimulationId());
    }
    CPhantomDataDock::SlotSelectableDoubleClicked(selectable);
}

void CFanDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    placeMarker(viewId, simulationId);
    CPhantomDataDock::setViewSimulationId(viewId, simulationId);
}

void CFanDataDock::updateData()
{
    CPhantomDataDock::updateData();
    // The marker shows or hides with the phantom.
    if (CDravoSimulation* simulation = getSimulation())
        simulation->refreshViews();
}

void CFanDataDock::hideDock()
{
    // Fetched before the base class hides the dock, so the repaint that removes the marker does
    // not depend on what the base class keeps afterwards.
    CDravoSimulation* simulation = getSimulation();
    m_pMarker->setVisible(false);
    CPhantomDataDock::hideDock();
    if (simulation)
        simulation->refreshViews();
}

// ---------------------------------------------------------------- the page

void CFanDataDock::setSpanStep(double span)
{
    // One step is a tenth of the span's size: 20 gives 2 and -5 gives 0.5. A span of 0 would give
    // a step of 0 and leave the arrows dead.
    if (span != 0 && std::isfinite(span))
        m_pUi->m_pSpanE->setSingleStep(std::fabs(span * 0.1));
}

void CFanDataDock::updateGeometry(CPhantom* phantom)
{
    // Raises no loading guard of its own: the values set below fire the slots of the point box and
    // the span box, which act on them unless the caller is loading.
    auto* fan = dynamic_cast<CFanPhantom*>(phantom);
    if (!fan)
        return;
    const int count = fan->getBasePointList().size();
    // An empty list still gives the valid range 1 to 1.
    m_pUi->m_pPointSB->setRange(1, qMax(count, 1));
    m_pUi->m_pPointSB->setValue(1);
    showPoint(fan, 0);
    m_pMarker->setVisible(true);
    const double span = fan->getSpan();
    m_pUi->m_pSpanE->setValue(span);
    setSpanStep(span);
}

void CFanDataDock::clearGeometry()
{
    m_pUi->m_pPointSB->setRange(1, 1);
    m_pUi->m_pXYZE->clear();
    m_pMarker->setVisible(false);
    m_pUi->m_pSpanE->setValue(0);
}

void CFanDataDock::enableGeometry(bool enable)
{
    const Ui::CFanDataDock& ui = *m_pUi;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui.m_pPointT, ui.m_pPointSB, ui.m_pPointAddB, ui.m_pPointRemoveB, ui.m_pXYZT,
                                         ui.m_pXYZE, ui.m_pXYZB, ui.m_pSpanT, ui.m_pSpanE})
        widget->setEnabled(enable);
}

QLineEdit* CFanDataDock::pointEdit(qint64 target) const
{
    // One edit serves every point, so each target from 0 up gets the same widget and a negative
    // one gets none.
    return target >= 0 ? m_pUi->m_pXYZE : nullptr;
}

DVector3D CFanDataDock::getPoint(CPhantom* phantom, qint64 target) const
{
    auto* fan = dynamic_cast<CFanPhantom*>(phantom);
    return fan ? fan->getPoint(target) : DVector3D();
}

void CFanDataDock::setPoint(CPhantom* phantom, qint64 target, const DVector3D& point)
{
    if (auto* fan = dynamic_cast<CFanPhantom*>(phantom))
        fan->setPoint(target, point);
}

void CFanDataDock::showStoredPoint(CPhantom* phantom, qint64 target)
{
    // The phantom may have moved the point onto its plane.
    if (auto* fan = dynamic_cast<CFanPhantom*>(phantom))
        showPoint(fan, target);
}

void CFanDataDock::on_m_pPointSB_valueChanged(int value)
{
    CFanPhantom* fan = getFan();
    if (getIsLoading() || !fan)
        return;
    {
        CLoadingGuard guard(this);
        // Box value 3 shows index 2. Under the guard the refill cannot come back as an edit.
        showPoint(fan, value - 1);
    }
    getSimulation()->refreshViews();
}

void CFanDataDock::on_m_pXYZE_editingFinished()
{
    changePoint(m_pUi->m_pPointSB->value() - 1, m_pUi->m_pXYZE->text());
}

void CFanDataDock::on_m_pXYZB_clicked()
{
    // Target 0 stands for whichever point is shown, matching pickTargetOf. The real index is taken
    // from the point box when the click arrives.
    startPicking(0);
}

void CFanDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    // A target of -1 means that no pick is running, so the dock gives up receiving the clicks.
    if (getPickTarget() == -1) {
        emit SignalMouseClickReceiver(nullptr);
        return;
    }
    {
        CLoadingGuard guard(this);
        m_pUi->m_pXYZE->setText(pointText(point));
    }
    changePoint(m_pUi->m_pPointSB->value() - 1, point);
}

void CFanDataDock::on_m_pPointAddB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    CFanPhantom* fan = getFan();
    if (getIsLoading() || !fan)
        return;
    const int count = fan->getBasePointList().size();
    if (count < 1)
        return;
    // The new point starts as a copy of the last one and is then moved by typing or picking.
    const DVector3D last = fan->getPoint(count - 1);
    simulation->startItemsAction(QVector<const CItem*>{fan});
    fan->addPoint(last);
    simulation->endAction(false);
    const int now = fan->getBasePointList().size();
    {
        CLoadingGuard guard(this);
        // The range grows before the value is set, because a spin box clamps its value to the
        // range. Going from 4 points to 5, the box would otherwise stay at 4.
        m_pUi->m_pPointSB->setRange(1, qMax(now, 1));
        m_pUi->m_pPointSB->setValue(now);
        showPoint(fan, now - 1);
    }
    simulation->refreshViews();
}

void CFanDataDock::on_m_pPointRemoveB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    CFanPhantom* fan = getFan();
    if (getIsLoading() || !fan)
        return;
    // A fan keeps at least three points.
    const int count = fan->getBasePointList().size();
    // Removing is allowed from four points up, so three remain at the least.
    if (count < 4)
        return;
    const int value = m_pUi->m_pPointSB->value();
    simulation->startItemsAction(QVector<const CItem*>{fan});
    fan->removePoint(value - 1);
    simulation->endAction(false);
    const int now = fan->getBasePointList().size();
    {
        CLoadingGuard guard(this);
        // The point before the removed one is shown next. Removing point 3 of 5 deletes index 2,
        // sets the box to 2 and its range to 1 to 4. Removing point 1 keeps the box at 1, which is
        // now the former second point.
        m_pUi->m_pPointSB->setValue(qMax(value - 1, 1));
        m_pUi->m_pPointSB->setRange(1, qMax(now, 1));
        showPoint(fan, m_pUi->m_pPointSB->value() - 1);
    }
    simulation->refreshViews();
}

void CFanDataDock::on_m_pSpanE_editingFinished()
{
    CDravoSimulation* simulation = getSimulation();
    CFanPhantom* fan = getFan();
    const double value = m_pUi->m_pSpanE->value();
    // An unchanged span opens no action. This also ends the second call when both valueChanged and
    // editingFinished fire for one edit.
    if (getIsLoading() || !fan || value == fan->getSpan())
        return;
    simulation->startItemsAction(QVector<const CItem*>{fan});
    fan->setSpan(value);
    simulation->endAction(false);
    setSpanStep(value);
    simulation->refreshViews();
}

void CFanDataDock::on_m_pSpanE_valueChanged(double)
{
    on_m_pSpanE_editingFinished();
}

void CFanDataDock::on_m_pImportB_clicked()
{
    if (getIsLoading() || !getFan())
        return;
    const QVector<DVector3D> points = importFanPoints();
    // The question ran an event loop: look the phantom up again.
    CDravoSimulation* simulation = getSimulation();
    CFanPhantom* fan = getFan();
    if (points.isEmpty() || !fan)
        return;
    simulation->startItemsAction(QVector<const CItem*>{fan});
    // Replaces the whole polygon, so updateData then reloads the page from its first point.
    fan->setPointList(points);
    simulation->endAction(false);
    updateData();
}

QVector<DVector3D> CFanDataDock::importFanPoints()
{
    const QString path = CFileBrowser::getOpenFileName(nullptr, tr("Choose fan points file name"), QString(),
                                                       tr("Data Files (*.dat);; All Files (*)"));
    if (path.isEmpty())
        return {};
    // Every refusal after a file is chosen shows a message and returns an empty list, which the
    // import slot takes as nothing to write.
    const auto fail = [](const QString& text) {
        Prompt().message(nullptr, PromptCritical, tr("Read Error"), text, PromptButton::Ok);
        return QVector<DVector3D>();
    };
    QFile file(path);
    QString why;
    if (!RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Text, &why))
        return fail(tr("Failed to open file %1: %2").arg(path, why));
    const QString unknown = tr("Unknown points file type");
    QTextStream stream(&file);
    bool ok = false;
    const qint64 count = stream.readLine().trimmed().toLongLong(&ok, 10);
    if (!ok || count <= 3)
        return fail(unknown);
    // The count is only a limit: points are appended as they are read.
    QVector<DVector3D> points;
    while (!stream.atEnd()) {
        // A line without exactly three parts, such as a blank one, is skipped. A line with three
        // parts where one is not a finite number refuses the whole file.
        const QStringList parts = stream.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        double xyz[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            if (readFiniteNumber(parts.at(i), &xyz[i]) != FiniteTextNumber)
                return fail(unknown);
        // With a count of 5, a sixth point refuses the file, while four points are accepted as
        // they are.
        if (points.size() >= count)
            return fail(unknown);
        points.append(DVector3D(xyz[0], xyz[1], xyz[2]));
    }
    // Fewer than three points make no polygon.
    if (points.size() < 3)
        return fail(unknown);
    return points;
}

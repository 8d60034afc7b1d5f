/*
 * Runs the dock that edits one streamline: opening and closing it, filling its widgets, changing
 * the seeds and starting the integration. A double click stores the view, simulation and
 * streamline ids and registers the two previews, then updateData fills the widgets; user actions
 * look the streamline up again through currentStreamline and stop if it is gone. The flag
 * m_bIsUpdating is shared by nearly all of this: while it is set, slots that would write to the
 * streamline return at once, so showing a value does not store it. The pick state tells whether
 * clicks in the view become seeds.
 */
#include "modules/dravo/docks/CStreamlineDataDock.h"

#include "ui_CStreamlineDataDock.h"

#include "framework/CDrawableManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/ISimulation.h"
#include "modules/dravo/docks/StreamlineSeeding.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"
#include "ui/postdocks/CUpdateGuard.h"
#include "view/CCurveDrawable.h"
#include "view/CSurfaceDrawable.h"

#include <QDebug>

#include <algorithm>
#include <functional>

namespace
{
// The mask of the dock that edits streamlines.
constexpr qint64 StreamlineDock = 5;
// The pack value of the integration direction.
const char* const DirectionKey = "IntegratorDirection";

// The plane preview of a simulation's view: a hidden yellow wireframe.
CSurfaceDrawable* createSurfacePreview(qint64 simulationId, qint64 viewId)
{
    auto* surface = new CSurfaceDrawable(simulationId, viewId, -1);
    surface->setVisible(false);
    surface->setWireframeColor(Qt::yellow);
    // The cast rounds the preference to single precision, so 0.1 is passed on as about
    // 0.10000000149. The curve preview uses the same conversion, so both get the same thickness.
    surface->setLineThickness(double(float(Preferences()->m_dLineThickness)));
    return surface;
}
} // namespace

CStreamlineDataDock::CStreamlineDataDock(QWidget* parent) : CDockWidget(parent), m_pUi(new Ui::CStreamlineDataDock)
{
    // Creates the widgets and also connects the slots named on_..., so from here on changing a
    // widget can already call into the dock.
    m_pUi->setupUi(this);
    setDockArea(Qt::RightDockWidgetArea);
    setIsBatchMode(false);
    setIsAvailable(true);
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
    // Makes both previews. It has to come before anything that draws or opens the dock, since the
    // other methods use the two pointers without a null test.
    initializeData();

    // After a method added its seeds the dock returns to the seed table; Return in a count adds them.
    for (QPushButton* add : {m_pUi->m_pSegmentAddSeeds, m_pUi->m_pTubeAddSeedsB, m_pUi->m_pRectangeAddSeedsB,
                             m_pUi->m_pCPAddSeedB})
        connect(add, &QPushButton::clicked, this, &CStreamlineDataDock::switchWidget);
    // Return shows the seed table, then adds the seeds of the fields as they were typed (the
    // table's refresh measures the rectangle anew).
    const auto returnAdds = [this](QLineEdit* field, QVector<DVector3D> (CStreamlineDataDock::*seeds)() const) {
        connect(field, &QLineEdit::returnPressed, this, [this, seeds] {
            // The order matters: switchWidget changes the method box, whose slot goes through
            // updateData to refreshRange and fills the rectangle fields with default values. Seeds
            // read after that would no longer be the typed ones.
            const QVector<DVector3D> typed = (this->*seeds)();
            switchWidget();
            addSeeds(typed);
        });
    };
    returnAdds(m_pUi->m_pRectangleNColsE, &CStreamlineDataDock::rectangleSeedList);
    returnAdds(m_pUi->m_pSegment_SeedingCountE, &CStreamlineDataDock::segmentSeedList);
    returnAdds(m_pUi->m_pSeedsPerTubeE, &CStreamlineDataDock::tubeSeedList);
    connect(m_pUi->m_pAddPointE, &QLineEdit::returnPressed, this, &CStreamlineDataDock::on_m_pAddSeedB_clicked);
    m_pUi->m_pSeedTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pUi->m_pSeedTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The editor shows its streamline as it is, also when the streamline's display is loaded
    // while the editor is open (a restart opens it before it reads the seeds).
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this, [this](ISelectable* changed) {
        // All three ids are compared because the streamline is looked up by all three. Changes
        // that arrive during the dock's own update are skipped, and only the streamline's values
        // are shown again, so the typed seeding fields and the preview stay as they are.
        if (changed && m_nSelectableId != -1 && changed->getSelectableId() == m_nSelectableId &&
            changed->getSimulationId() == m_nSimulationId && changed->getViewId() == m_nViewId && !m_bIsUpdating)
            showStreamline();
    });
}

CStreamlineDataDock::~CStreamlineDataDock()
{
    // Both pointers are set since initializeData ran in the constructor. The previews are ended
    // through startDelete, the same way placePreviews gives up the surface it replaces.
    m_pCurveDrawable->startDelete();
    m_pSurfaceDrawable->startDelete();
    delete m_pUi;
}

void CStreamlineDataDock::initializeData()
{
    {
        // Keeps slots that test the flag from acting on these index changes, which only bring the
        // pages back to their first choice.
        const CUpdateGuard guard(&m_bIsUpdating);
        m_pUi->stackedWidget->setCurrentIndex(0);
        m_pUi->m_pChoosePlaneCB->setCurrentIndex(0);
        m_pUi->m_pCPZoneCB->setCurrentIndex(0);
        m_pUi->m_pCPConstantDirectionCB->setCurrentIndex(0);
    }
    m_nViewId = m_nSimulationId = m_nSelectableId = -1;
    // The previews are made once and kept if this runs again. They start with ids of -1 and
    // hidden, as no simulation is known yet; placePreviews gives them their place when a
    // streamline is opened.
    if (!m_pCurveDrawable) {
        m_pCurveDrawable = new CCurveDrawable(QVector<DVector3D>(), -1, -1, -1);
        m_pCurveDrawable->setVisible(false);
        m_pCurveDrawable->setWireframeColor(Qt::yellow);
        m_pCurveDrawable->setLineThickness(double(float(Preferences()->m_dLineThickness)));
        m_pSurfaceDrawable = createSurfacePreview(-1, -1);
    }
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        clearData();
    }
    m_mDirectionRange = m_nDirectionRange = m_constDirectionRange = QPointF(0, 0);
    m_nIncrementI = m_nIncrementJ = m_nIncrementK = -1;
    m_ijkMin = m_ijkMax = IVector3D(1, 1, 1);
    connect(m_pUi->m_pChoosePlaneCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                if (index != -1) {
                    refreshPlaneLabels(index);
                    initializeRectangle();
                }
                // Also runs for index -1, where the ranges become (0, 0) and drawRectangle empties
                // the curve. The ranges come first because drawRectangle reads the handles that
                // refreshRange moves.
                refreshRange();
                drawRectangle();
            },
            Qt::UniqueConnection);
}

CStreamlineSelectable* CStreamlineDataDock::currentStreamline() const
{
    // Gives null when an id is unset, when the manager finds nothing, and through the cast when
    // the object is of another type. Callers therefore need one test only, and should ask again
    // rather than keep the pointer.
    if (m_nViewId == -1 || m_nSimulationId == -1 || m_nSelectableId == -1)
        return nullptr;
    return dynamic_cast<CStreamlineSelectable*>(
        SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, m_nSelectableId));
}

void CStreamlineDataDock::refreshViews() const
{
    // With an unknown simulation, such as -1, nothing is redrawn. Callers that are about to forget
    // the ids must refresh first.
    if (ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId))
        simulation->refreshViews();
}

// ---------------------------------------------------------------- opening and closing

void CStreamlineDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    // Other kinds of object can be double-clicked too; those whose mask names another dock are
    // left alone.
    if (!selectable || selectable->getBaseDataDockMask() != StreamlineDock)
        return;
    const qint64 viewId = selectable->getViewId();
    const qint64 simulationId = selectable->getSimulationId();
    const qint64 selectableId = selectable->getSelectableId();
    emit SignalCloseExcept(this);
    // Compared before the ids are overwritten. A double click on the streamline already open keeps
    // the typed fields and only places the previews again. After hideDock two ids are -1, so
    // reopening the same streamline counts as another one and refills the dock.
    const bool other = viewId != m_nViewId || simulationId != m_nSimulationId || selectableId != m_nSelectableId;
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    m_nSelectableId = selectableId;
    // Must come before updateData, which draws into the previews and makes one of them visible.
    placePreviews();
    if (other) {
        updateData();
        // updateData does not fill the thickness box, so a newly opened streamline needs this call
        // as well.
        UpdateLineThicknessInStreamlineDataDock();
    }
    show();
}

void CStreamlineDataDock::placePreviews()
{
    // The surface is given its simulation when it is constructed, so another simulation needs a
    // new surface. The curve is kept and only registered elsewhere.
    if (m_pSurfaceDrawable->getSimulationId() != m_nSimulationId) {
        m_pSurfaceDrawable->startDelete();
        m_pSurfaceDrawable = createSurfacePreview(m_nSimulationId, m_nViewId);
    }
    for (CDrawable* preview : {static_cast<CDrawable*>(m_pCurveDrawable), static_cast<CDrawable*>(m_pSurfaceDrawable)}) {
        // Removed while it still carries its present view id, then given the new one and added.
        // Removing first also keeps a repeated opening from registering the same preview twice.
        DrawableManager()->removeDrawable(preview);
        preview->setViewId(m_nViewId);
        DrawableManager()->addDrawable(m_nViewId, m_nSimulationId, preview);
    }
}

void CStreamlineDataDock::hideDock()
{
    // Has to give the clicks back itself: the box below is unchecked under the guard, where its
    // slot returns without sending the signal.
    stopPicking();
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        m_pUi->m_pChoosePointsB->setChecked(false);
    }
    m_pCurveDrawable->setVisible(false);
    m_pSurfaceDrawable->setVisible(false);
    // Redraws before the simulation id is cleared in the next step. Afterwards refreshViews would
    // find no simulation and the hidden previews could remain on the screen.
    refreshViews();
    m_nSimulationId = m_nSelectableId = -1;
    hide();
}

void CStreamlineDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CStreamlineDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    // The signal also arrives for other objects, so all three ids must match before the dock
    // closes. An unset id ends the test early.
    if (!pSelectable || m_nSelectableId == -1 || pSelectable->getSelectableId() != m_nSelectableId ||
        pSelectable->getSimulationId() != m_nSimulationId || pSelectable->getViewId() != m_nViewId)
        return;
    enablePanel(false);
    stopPicking();
    m_pCurveDrawable->setVisible(false);
    m_pSurfaceDrawable->setVisible(false);
    closeForRemovedObject();
}

void CStreamlineDataDock::SlotRefreshAll()
{
    // A hidden dock is not refilled, as updateData could make a preview visible in the view again.
    if (isVisible())
        updateData();
}

void CStreamlineDataDock::handleMimeData(qint64, const QMimeData*) {}

// ---------------------------------------------------------------- contents

void CStreamlineDataDock::updateData()
{
    const CStreamlineSelectable* streamline = currentStreamline();
    refreshTitle();
    if (!streamline) {
        clearData();
        enablePanel(false);
        return;
    }
    enablePanel(true);
    // Filling the widgets can trigger slots that call back here. The inner call ends at this
    // point, after title and panel are set, and the outer one finishes the work.
    if (m_bIsUpdating)
        return;
    const CUpdateGuard guard(&m_bIsUpdating);
    stopPicking();
    const int method = m_pUi->m_pSeedMethodCB->currentIndex();
    // The computational plane page needs its sliders and zone list before its surface can be
    // drawn, so this precedes drawPreview.
    if (method == 4) {
        computationalPlanePageInit();
        compPSurafaceCB(m_pUi->m_pCPZoneCB);
    }
    drawPreview(method);
    // Methods 1 to 3 share the curve and method 4 uses the surface; on page 0, the seed table,
    // both are hidden. The views are refreshed once more below, because the drawing methods
    // refreshed them before the visibility was set.
    m_pCurveDrawable->setVisible(method >= 1 && method <= 3);
    m_pSurfaceDrawable->setVisible(method == 4);
    refreshViews();
    refreshRange();
    showStreamline();
    repaint();
}

void CStreamlineDataDock::showStreamline()
{
    const CStreamlineSelectable* streamline = currentStreamline();
    if (!streamline)
        return;
    // Without the guard setChecked would run the toggled slot and setCurrentIndex the direction
    // slot, and both write to the streamline.
    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pShowSeedsCB->setChecked(streamline->getShowSeeds());
    m_pUi->m_pIntegrationDirectionCB->setCurrentIndex(int(streamline->getParameterInt(DirectionKey, 0)));
    refreshSeedTable();
}

void CStreamlineDataDock::clearData()
{
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        m_pUi->m_pSeedTable->clearContents();
        m_pUi->m_pSeedTable->setRowCount(0);
        setWindowTitle("Streamlines: Not Selected");
    }
    repaint();
}

void CStreamlineDataDock::refreshTitle()
{
    setWindowTitle(currentStreamline() ? "Modify Streamline" : "Streamline: Not Selected");
}

// Widgets not listed keep their state, so the seed buttons can still be pressed without a
// streamline. Their slots look the streamline up themselves and do nothing when there is none.
void CStreamlineDataDock::enablePanel(bool enable)
{
    // The Close button stays usable.
    for (QWidget* widget : {static_cast<QWidget*>(m_pUi->m_pSeedMethodCB), static_cast<QWidget*>(m_pUi->m_pShowSeedsCB),
                            static_cast<QWidget*>(m_pUi->m_pChoosePlaneCB), static_cast<QWidget*>(m_pUi->m_pCPZoneCB),
                            static_cast<QWidget*>(m_pUi->m_pCPConstantDirectionCB)})
        widget->setEnabled(enable);
}

void CStreamlineDataDock::refreshSeedTable()
{
    QTableWidget* table = m_pUi->m_pSeedTable;
    table->clearContents();
    table->setRowCount(0);
    const CStreamlineSelectable* streamline = currentStreamline();
    if (!streamline)
        return;
    const QVector<DVector3D> seeds = streamline->getSeedList();
    // Row n shows seed n of the list. Removing seeds depends on this, since it uses the row number
    // as the index into the list of seed ids; sorting the table would break that link.
    table->setRowCount(seeds.size());
    for (int row = 0; row < seeds.size(); ++row) {
        const DVector3D& seed = seeds.at(row);
        // QString::number keeps six significant digits by default, so 1234567 is shown as
        // 1.23457e+06. The text is for display only and is not read back.
        auto* cell = new QTableWidgetItem(QString("(%1, %2, %3)")
                                              .arg(QString::number(seed.x), QString::number(seed.y),
                                                   QString::number(seed.z)));
        cell->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the cell and deletes it when the contents are cleared.
        table->setItem(row, 0, cell);
    }
}

void CStreamlineDataDock::switchWidget()
{
    // The page is set directly as well, because the method box sends no change when it already
    // stands at 0. When it does change, its slot refills the dock.
    m_pUi->stackedWidget->setCurrentIndex(0);
    m_pUi->m_pSeedMethodCB->setCurrentIndex(0);
}

void CStreamlineDataDock::on_m_pSeedMethodCB_currentIndexChanged(int index)
{
    m_pUi->stackedWidget->setCurrentIndex(index);
    if (index == 3) {
        // The handle signals are connected and the sliders given their ranges before the preview
        // below reads the handles.
        initializeRectangle();
        refreshRange();
    } else if (index == 4) {
        compPSurafaceCB(m_pUi->m_pCPZoneCB);
        on_m_pCPZoneCB_currentIndexChanged(m_pUi->m_pCPZoneCB->currentIndex());
    }
    drawPreview(index);
    // Comes last, as it shows the preview that belongs to the new method and hides the other.
    updateData();
}

void CStreamlineDataDock::drawPreview(int method)
{
    switch (method) {
    case 1:
        drawSegment();
        break;
    case 2:
        drawTube();
        break;
    case 3:
        drawRectangle();
        break;
    case 4:
        drawSurface();
        break;
    // Page 0 and an index of -1 have no preview. What was drawn before stays in the drawables, and
    // updateData hides it.
    default:
        break;
    }
}

// ---------------------------------------------------------------- seeds

void CStreamlineDataDock::addSeeds(const QVector<DVector3D>& seeds)
{
    CStreamlineSelectable* streamline = currentStreamline();
    // Without a streamline the seeds are dropped. An empty list is harmless: nothing is added and
    // the table is merely rebuilt.
    if (!streamline)
        return;
    for (const DVector3D& seed : seeds)
        streamline->addSeed(seed);
    refreshSeedTable();
}

void CStreamlineDataDock::on_m_pAddSeedB_clicked()
{
    qDebug() << "on_m_pAddSeedB_clicked() called.";
    if (m_bIsUpdating)
        return;
    DVector3D point;
    // Text that is not a point adds nothing and gives no message. The field is not cleared, so the
    // user can correct it or change it into the next point.
    if (StreamlineSeeding::readPoint(m_pUi->m_pAddPointE->text(), &point))
        addSeeds({point});
}

void CStreamlineDataDock::on_m_pRemoveSeedB_clicked()
{
    CStreamlineSelectable* streamline = currentStreamline();
    if (!streamline)
        return;
    QVector<int> rows;
    for (const QModelIndex& index : m_pUi->m_pSeedTable->selectionModel()->selectedRows())
        rows.append(index.row());
    // Goes from the last row to the first so that the remaining row numbers stay valid. With rows
    // 1 and 3 selected, removing 1 first would move the seed of row 3 to row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // Taken once before the loop, so that each row still finds the id it had when it was selected,
    // whatever has been removed since.
    const QVector<qint64> seedIds = streamline->getSeedIdList();
    for (int row : qAsConst(rows)) {
        // A row beyond the id list gives -1 instead of reading past its end.
        streamline->removeSeedAtId(seedIds.value(row, -1));
        m_pUi->m_pSeedTable->removeRow(row);
    }
    // Rebuilds from the streamline, so the table shows what it really holds, however the removals
    // went.
    refreshSeedTable();
}

void CStreamlineDataDock::on_m_pChoosePointsB_stateChanged(int state)
{
    if (m_bIsUpdating)
        return;
    if (state == Qt::Checked) {
        // The state is 0 while picking and -1 otherwise. It is set before the signal, so a click
        // that arrives at once is already accepted by handleMouseClick.
        m_nPickState = 0;
        emit SignalMouseClickReceiver(this);
    } else {
        m_nPickState = -1;
        emit SignalMouseClickReceiver(nullptr);
    }
}

void CStreamlineDataDock::stopPicking()
{
    // Sends the signal only if this dock was picking. Otherwise filling or hiding the dock could
    // take the clicks away from another receiver.
    if (m_nPickState == -1)
        return;
    m_nPickState = -1;
    emit SignalMouseClickReceiver(nullptr);
}

void CStreamlineDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    // A click that still arrives after picking has ended is not used; the signal is sent again to
    // give the clicks back.
    if (m_nPickState == -1) {
        emit SignalMouseClickReceiver(nullptr);
        return;
    }
    CStreamlineSelectable* streamline = currentStreamline();
    if (!streamline)
        return;
    {
        // Keeps the listener set up in the constructor from showing the streamline again while the
        // seed is added. The table is rebuilt once afterwards.
        const CUpdateGuard guard(&m_bIsUpdating);
        streamline->addSeed(point);
    }
    refreshSeedTable();
}

// ---------------------------------------------------------------- integration and display

void CStreamlineDataDock::on_m_pIntegrationDirectionCB_currentIndexChanged(int index)
{
    CStreamlineSelectable* streamline = currentStreamline();
    // An index equal to the stored direction ends here, so choosing the same entry again leaves no
    // empty undo step.
    if (m_bIsUpdating || !streamline || index < 0 || index == streamline->getParameterInt(DirectionKey, 0))
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(streamline->getSimulationId());
    // startAction and endAction must enclose the change as a pair. Both depend on the same
    // pointer, so neither runs alone; without a simulation the direction is still stored.
    if (simulation)
        simulation->startAction();
    streamline->setParameter(DirectionKey, qint64(index), qint64(0));
    if (simulation)
        simulation->endAction(false);
}

void CStreamlineDataDock::on_m_pIntegrateB_clicked()
{
    CStreamlineSelectable* streamline = currentStreamline();
    if (!streamline)
        return;
    const qint64 stored = streamline->getParameterInt(DirectionKey, 0);
    // Works from the stored parameter and not from the combo box: 1 is forward, 2 is backward, and
    // 0 or any other value integrates both ways.
    const Intdir_e direction = stored == 1 ? IntdirForward : stored == 2 ? IntdirBackward : IntdirBoth;
    streamline->updateStreamlineDrawable(streamline->integrateSeedList(direction));
}

void CStreamlineDataDock::on_m_pShowSeedsCB_toggled(bool checked)
{
    CStreamlineSelectable* streamline = currentStreamline();
    if (m_bIsUpdating || !streamline)
        return;
    streamline->setShowSeeds(checked);
    // Follows setShowSeeds, so that the markers are updated with the new setting and not the old
    // one.
    streamline->updateSeedDrawable();
}

void CStreamlineDataDock::on_m_pLineThicknessStreamLinesE_valueChanged(double value)
{
    CStreamlineSelectable* streamline = currentStreamline();
    if (m_bIsUpdating || !streamline)
        return;
    streamline->setLineThickness(value, false);
    // The thickness is changed on the streamline first, then the dock's view alone is refreshed,
    // not all views of the simulation as refreshViews does.
    WidgetManager()->refreshView(m_nViewId, false, true);
}

void CStreamlineDataDock::UpdateLineThicknessInStreamlineDataDock()
{
    const CStreamlineSelectable* streamline = currentStreamline();
    if (!streamline)
        return;
    // setValue would otherwise run the valueChanged slot and write the shown thickness back,
    // perhaps rounded to the decimals of the spin box.
    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pLineThicknessStreamLinesE->setValue(streamline->getLineThickness());
}

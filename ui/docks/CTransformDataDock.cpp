/*
 * Runs the common life of docks that preview a transform on a view's selection and then apply it
 * to the items. setSelectableList stores the selection as id triples and calls the derived
 * initializeData; showTransform passes buildTransform's result to the drawables through setPreview
 * and redraws only on a change. hideDock withdraws the preview, releases point picking and stores
 * the inputs. applyTransform withdraws the preview before it moves anything. These steps share
 * m_Entries, so the preview has to be withdrawn before that list is cleared.
 */
#include "ui/docks/CTransformDataDock.h"

#include "core/CTransform.h"
#include "core/DVector3D.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CStateSaver.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"
#include "ui/widgets/CFieldWriteRule.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/CTextValidator.h"
#include "ui/widgets/FiniteNumber.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSet>

CTransformDataDock::CTransformDataDock(QWidget* parent) : CDockWidget(parent)
{
    setDockArea(Qt::RightDockWidgetArea);
    setIsBatchMode(false);
    setIsAvailable(true);
    // No close button: a close in the title bar would leave the preview drawn.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

void CTransformDataDock::setSelectableList(const QVector<ISelectable*>& selectables)
{
    // The old entries are still needed to find the selectables that carry the preview; with the
    // list cleared first, those drawables would keep it.
    showTransform(false);
    m_Entries.clear();
    for (const ISelectable* selectable : selectables)
    {
        if (selectable)
            m_Entries.append({selectable->getViewId(), selectable->getSimulationId(), selectable->getSelectableId()});
    }
    emit SignalCloseExcept(this);
    // Runs last, because restoring the stored inputs previews them on the entries just filled.
    initializeData();
}

void CTransformDataDock::hideDock()
{
    // An applied transform hid the dock before its move: the rest of the closing is left.
    if (isHidden() && m_Entries.isEmpty())
        return;
    showTransform(false);
    m_Entries.clear();
    if (getIsPointReceiver())
        emit SignalMouseClickReceiver(nullptr);
    saveState();
    hide();
}

bool CTransformDataDock::storedInputs(qint64 key, QByteArray* bytes)
{
    // The key list tells a dock that was never stored from one stored with empty bytes; on false,
    // bytes is left untouched.
    if (!StateSaver()->getKeyList().contains(key))
        return false;
    *bytes = StateSaver()->Load(key);
    return true;
}

void CTransformDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    Q_UNUSED(viewId)
    Q_UNUSED(simulationId)
    hideDock();
}

QVector<ISelectable*> CTransformDataDock::selectableList() const
{
    QVector<ISelectable*> list;
    for (const SEntry& entry : m_Entries)
    {
        if (ISelectable* selectable = SelectableManager()->getSelectable(entry.viewId, entry.simulationId,
                                                                          entry.selectableId))
            list.append(selectable);
    }
    return list;
}

// The first entry alone decides. With entries 5 and 7, once 5 is deleted the list starts with 7,
// the ids differ and the result is null, although 7 still exists. A simulation id of -1 gives null
// as well.
ISimulation* CTransformDataDock::selectionSimulation() const
{
    const QVector<ISelectable*> list = selectableList();
    if (list.isEmpty() || m_Entries.first().selectableId != list.first()->getSelectableId())
        return nullptr;
    const qint64 simulationId = list.first()->getSimulationId();
    return simulationId == -1 ? nullptr : SimulationManager()->getSimulation(simulationId);
}

void CTransformDataDock::showTransform(bool show)
{
    // Without a transform, a request to show becomes a withdrawal, so an earlier preview does not
    // linger.
    if (setPreview(show && hasTransform()))
        redrawSelection();
}

void CTransformDataDock::redrawSelection() const
{
    if (ISimulation* simulation = selectionSimulation())
    {
        simulation->refreshViews();
        return;
    }
    // Without a simulation the views are redrawn by id; the set draws a view once even when
    // several entries share it.
    QSet<qint64> views;
    for (const SEntry& entry : m_Entries)
        views.insert(entry.viewId);
    for (qint64 view : qAsConst(views))
        WidgetManager()->refreshView(view, true, true);
}

bool CTransformDataDock::setPreview(bool show)
{
    const QVector<ISelectable*> list = selectableList();
    if (list.isEmpty())
        return false;
    const CTransform transform = buildTransform();
    bool changed = false;
    for (ISelectable* item : list)
    {
        if (auto* selectable = dynamic_cast<CSelectable*>(item))
        {
            // The old state is compared before the setters below overwrite it. Once one selectable
            // differs, the rest skip the comparison but still receive the new state.
            changed = changed || !selectable->getIsTransformPreview(show, transform);
            selectable->setShowTransformPreview(show, false);
            selectable->setTransformPreview(transform);
        }
    }
    return changed;
}

bool CTransformDataDock::takeTypedFields()
{
    for (CLineEdit* field : findChildren<CLineEdit*>())
    {
        // The first unreadable field ends the check, so pending writes happen only when every
        // field can be read.
        const QString reason = field->invalidReason();
        if (reason.isEmpty())
            continue;
        Prompt().message(this, PromptWarning, windowTitle(), reason);
        field->setFocus();
        return false;
    }
    CFieldWriteRule::writePending(this);
    return true;
}

bool CTransformDataDock::applyTransform()
{
    // The move's own drawing shows the preview withdrawn; without a move it is drawn here.
    const bool previewed = setPreview(false);
    if (!selectionSimulation() || !hasTransform())
    {
        if (previewed)
            redrawSelection();
        return selectionSimulation() != nullptr;
    }
    const CTransform transform = buildTransform();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before the move holds up the event loop. The transform is
    // already built, so input handled here no longer alters it.
    QCoreApplication::processEvents();
    // The pending events may have deleted selectables or the simulation.
    if (ISimulation* simulation = selectionSimulation())
    {
        // The step keeps the items moved: those selected and every item under them.
        const QVector<ISelectable*> selectables = selectableList();
        QVector<qint64> moved;
        for (qint64 id : simulation->getCompactItemIdList(selectables))
            if (const CItem* item = simulation->getItem(id, -1))
                moved += item->getChildIdList(-1, true);
        // Every caller closes the dock after the move: it leaves the view first, so that the
        // move is drawn once, at the width the view gets.
        hide();
        simulation->startItemsAction(moved);
        simulation->transformSelected(selectables, transform, true);
        simulation->endAction(false);
    }
    else if (previewed)
    {
        redrawSelection();
    }
    // Both branches meet here: override cursors stack in Qt, so a return in between would leave
    // the wait cursor on.
    QGuiApplication::restoreOverrideCursor();
    return true;
}

void CTransformDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable)
        return;
    const qint64 id = selectable->getSelectableId();
    for (int i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries.at(i).selectableId == id && m_Entries.at(i).simulationId == selectable->getSimulationId() &&
            m_Entries.at(i).viewId == selectable->getViewId())
        {
            m_Entries.remove(i);
            return;
        }
    }
}

bool CTransformDataDock::readVectorText(const QString& text, DVector3D* vector)
{
    if (!text.isEmpty())
        return CTextValidator::readDVector(text, vector);
    *vector = DVector3D(0.0, 0.0, 0.0);
    return true;
}

bool CTransformDataDock::readNumberText(const QString& text, double empty, double* value)
{
    if (!text.isEmpty())
        return readFiniteNumber(text, value) == FiniteTextNumber;
    *value = empty;
    return true;
}

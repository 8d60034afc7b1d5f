/*
 * Gives docks their shared behaviour: state flags, fitting to the window, titles, closing and the
 * enabling of fields. Many of the virtual methods are empty or only store a value, so a derived
 * dock overrides just what it needs. The title is built from two stored parts, the plain title and
 * a flag for editing something other than the selection, and is rebuilt when either is set. Fields
 * are disabled with a mark on each, and that mark decides which ones are enabled again.
 */
#include "ui/docks/CDockWidget.h"

#include "framework/CSimulationManager.h"
#include "ui/docks/DockWidth.h"
#include "ui/widgets/CFieldWriteRule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QVariant>

namespace
{
// Marks a field that setFieldsEnabled disabled, to be enabled again by it.
const char* const g_pDisabledProperty = "tavloDisabledWithoutObject";
} // namespace

// The connection has this dock as its context, so Qt drops it when the dock is destroyed. The
// signal arrives at the virtual forgetSimulation, which lets a derived dock react without a
// connection of its own.
CDockWidget::CDockWidget(QWidget* parent) : QDockWidget(parent)
{
    CFieldWriteRule::apply(this);
    // A dock bound to a closed simulation lets it go.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationClosed, this,
            [this](qint64 simulationId) { forgetSimulation(simulationId); });
}

void CDockWidget::forgetSimulation(qint64) {}

bool CDockWidget::event(QEvent* event)
{
    // The key reaches the dock when the focused widget inside it did not claim it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        // The focused widget may belong to another part of the window, hence the isAncestorOf test
        // below. Lists that take no row or a single row are left out, as Select All has no use
        // there.
        const auto* list = qobject_cast<const QAbstractItemView*>(QApplication::focusWidget());
        const QAbstractItemView::SelectionMode mode = list ? list->selectionMode() : QAbstractItemView::NoSelection;
        if (list && isAncestorOf(list) && mode != QAbstractItemView::NoSelection &&
            mode != QAbstractItemView::SingleSelection) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press to
            // the focused list instead of triggering the window's shortcut.
            event->accept();
            return true;
        }
    }
    return QDockWidget::event(event);
}

CDockWidget::~CDockWidget() = default;

void CDockWidget::setDockArea(Qt::DockWidgetArea area)
{
    m_eDockArea = area;
}

Qt::DockWidgetArea CDockWidget::getDockArea() const
{
    return m_eDockArea;
}

void CDockWidget::setIsBatchMode(bool batch)
{
    m_bBatchMode = batch;
}

bool CDockWidget::getIsBatchMode() const
{
    return m_bBatchMode;
}

void CDockWidget::hideDock()
{
    hide();
}

bool CDockWidget::getIsSelectableReceiver() const
{
    return true;
}

void CDockWidget::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    if (viewId == -1 || simulationId == -1)
        hideDock();
}

void CDockWidget::setIsAvailable(bool available)
{
    m_bAvailable = available;
}

void CDockWidget::setSelectableList(const QVector<ISelectable*>&) {}

bool CDockWidget::getIsAvailable() const
{
    return m_bAvailable;
}

void CDockWidget::handleMouseClick(DVector3D, IVector3D) {}

void CDockWidget::setVisible(bool visible)
{
    // Before the window lays itself out with the dock in it.
    if (visible && isHidden())
        fitDockToPages(this, true);
    QDockWidget::setVisible(visible);
}

void CDockWidget::showEvent(QShowEvent* event)
{
    fitDockToPages(this);
    QDockWidget::showEvent(event);
}

void CDockWidget::SlotCloseExcept(QWidget* keep)
{
    if (keep != this)
        hideDock();
}

void CDockWidget::SlotRefreshAll() {}

void CDockWidget::SlotSelectableDeleted(ISelectable*) {}

void CDockWidget::SlotSelectableDoubleClicked(ISelectable*) {}

// Only the first object is passed on, through the virtual single-object overload, so a dock that
// overrides that one also handles this call. An empty list or a null first entry does nothing.
void CDockWidget::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!selectables.isEmpty() && selectables.first())
        SlotSelectableDoubleClicked(selectables.first());
}

void CDockWidget::SlotSelectionChanged(QVector<ISelectable*>) {}

void CDockWidget::setEditTitle(const QString& title)
{
    // The plain title is kept without the suffix, so that the suffix can be added and taken off
    // again: "A" shows as "A (not the selection)" and later as "A".
    m_sEditTitle = title;
    showEditTitle(m_bEditsOtherThanSelection ? tr("%1 (not the selection)").arg(title) : title);
}

void CDockWidget::setEditsOtherThanSelection(bool other)
{
    if (other == m_bEditsOtherThanSelection)
        return;
    m_bEditsOtherThanSelection = other;
    setEditTitle(m_sEditTitle);
}

void CDockWidget::showEditTitle(const QString& text)
{
    setWindowTitle(text);
}

void CDockWidget::closeForRemovedObject()
{
    // isHidden tells whether the dock itself was hidden, not whether it can be seen now, so a dock
    // in a minimized window still counts as shown and is closed.
    if (!isHidden())
        hideDock();
}

// Enabling searches all descendants for the mark; disabling walks down level by level towards the
// Close button. With contents holding A and a group of B and Close, A is disabled first, then B,
// while the group and Close stay enabled. The group must stay enabled because Qt disables the
// children of a disabled widget. With a null close button one pass over the direct children is
// enough.
void CDockWidget::setFieldsEnabled(bool enabled, QWidget* close)
{
    QWidget* contents = widget();
    if (!contents)
        return;
    if (enabled) {
        for (QWidget* field : contents->findChildren<QWidget*>()) {
            if (!field->property(g_pDisabledProperty).toBool())
                continue;
            // An invalid QVariant removes the dynamic property, so a field that is later disabled
            // for its own reasons is not enabled here by an old mark.
            field->setProperty(g_pDisabledProperty, QVariant());
            field->setEnabled(true);
        }
        return;
    }
    // What lies beside the way down to the Close button is disabled; the way itself is not.
    for (QWidget* parent = contents; parent && parent != close;) {
        QWidget* next = nullptr;
        for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (close && (child == close || child->isAncestorOf(close))) {
                next = child;
                continue;
            }
            // WA_ForceDisabled is set on a widget that was disabled explicitly. Skipping it leaves
            // it unmarked, so the enabling branch will not touch it; it also makes a second
            // disabling call harmless to the marks already set.
            if (child->isWindow() || child->testAttribute(Qt::WA_ForceDisabled))
                continue;
            child->setEnabled(false);
            child->setProperty(g_pDisabledProperty, true);
        }
        parent = next;
    }
}

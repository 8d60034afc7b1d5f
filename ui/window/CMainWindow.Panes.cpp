// The view area's pane tree: splitting, closing, expanding and activating
// panes, their numbering (view ids, view indices, name ids) and the layout
// record. Every splitter holds either one pane or two splitters.

#include "ui/window/CMainWindow.h"
#include "ui_CMainWindow.h"

#include "core/CByteWriter.h"
#include "framework/CSimulationManager.h"
#include "ui/window/IAnalyzeItemViewer.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/SSplitterRecord.h"

#include <QSplitter>

#include <algorithm>

// Keeps the view area as a binary tree of splitters whose leaves each hold one 3D or analysis
// pane, and edits that tree when panes are split, closed, expanded or loaded. A split turns a leaf
// splitter into an inner one, and a close folds the sibling's content back into the common parent.
// The two viewer lists run beside the tree, so a pane has to enter or leave its list and its
// splitter together. Pane ids double as view indices and are renumbered on close, so an index kept
// across a close may name another pane. View ids tie panes to simulations, and several panes may
// share one.
IAnalyzeItemViewer* CMainWindow::getAnalyzeItemViewer(qint64 viewIndex) const
{
    for (IAnalyzeItemViewer* viewer : m_pItemViewerList)
    {
        if (viewer->getPaneId() == viewIndex)
            return viewer;
    }
    return nullptr;
}

// Connecting and disconnecting list the same five signals, so a signal added to one half needs its
// counterpart in the other. The unique connection type makes a second connect of the same viewer
// do nothing instead of running each slot twice.
void CMainWindow::connectAnalyzeItemViewer(IAnalyzeItemViewer* viewer, bool connectViewer)
{
    if (!viewer)
        return;
    // SlotViewerActivated is overloaded, also taking a force flag; the signal needs the form with
    // just an index.
    const auto activated = QOverload<qint64>::of(&CMainWindow::SlotViewerActivated);
    if (connectViewer)
    {
        connect(viewer, &IAnalyzeItemViewer::SignalActivated, this, activated, Qt::UniqueConnection);
        connect(viewer, &IAnalyzeItemViewer::SignalSplit, this, &CMainWindow::SlotViewerSplit, Qt::UniqueConnection);
        connect(viewer, &IAnalyzeItemViewer::SignalClose, this, &CMainWindow::SlotViewerClose, Qt::UniqueConnection);
        connect(viewer, &IAnalyzeItemViewer::SignalExpand, this, &CMainWindow::SlotViewerExpand, Qt::UniqueConnection);
        connect(viewer, &IAnalyzeItemViewer::SignalAnalyzeItemLoaded, this, &CMainWindow::SlotAnalyzeItemLoaded,
                Qt::UniqueConnection);
        return;
    }
    disconnect(viewer, &IAnalyzeItemViewer::SignalActivated, this, activated);
    disconnect(viewer, &IAnalyzeItemViewer::SignalSplit, this, &CMainWindow::SlotViewerSplit);
    disconnect(viewer, &IAnalyzeItemViewer::SignalClose, this, &CMainWindow::SlotViewerClose);
    disconnect(viewer, &IAnalyzeItemViewer::SignalExpand, this, &CMainWindow::SlotViewerExpand);
    disconnect(viewer, &IAnalyzeItemViewer::SignalAnalyzeItemLoaded, this, &CMainWindow::SlotAnalyzeItemLoaded);
}

// The splitter comes back without a parent, so the caller owns it until it is added to another
// splitter. The handle width is read here once; splitters that already exist keep theirs when the
// preference changes.
QSplitter* CMainWindow::createSplitter() const
{
    auto* splitter = new QSplitter;
    // Without opaque resizing the panes are resized when the handle is released, not at each step
    // of the drag.
    splitter->setOpaqueResize(false);
    splitter->setHandleWidth(int(Preferences()->getParameterInt("GUI.SplitterWidth", 2)));
    return splitter;
}

// The tree walks go through here rather than through QSplitter directly, so that an expanded pane
// is still found under the splitter it will return to.
QList<QWidget*> CMainWindow::splitterChildren(QSplitter* splitter) const
{
    QList<QWidget*> children;
    if (!splitter)
        return children;
    for (int i = 0; i < splitter->count(); ++i)
        children.append(splitter->widget(i));
    // An expanded pane stands outside the tree but still belongs to its splitter.
    if (splitter == m_pExpansionSplitter && m_pExpandedPane && children.isEmpty())
        children.append(m_pExpandedPane);
    return children;
}

// Depth-first search for the splitter that directly holds the widget. The widget may itself be a
// splitter, which is how SlotViewerClose finds the parent of a pane's holder.
QSplitter* CMainWindow::getWidgetSplitter(QSplitter* splitter, QWidget* widget) const
{
    if (!splitter || !widget)
        return nullptr;
    const QList<QWidget*> children = splitterChildren(splitter);
    if (children.contains(widget))
        return splitter;
    // Fewer than two children means a leaf, whose one pane was just compared, so there is nothing
    // further down.
    if (children.size() < 2)
        return nullptr;
    for (QWidget* child : children)
    {
        if (QSplitter* found = getWidgetSplitter(qobject_cast<QSplitter*>(child), widget))
            return found;
    }
    return nullptr;
}

// Lists the panes in tree order, first child before second. The camera methods depend on this
// order being the same for reading and for writing.
QList<QWidget*> CMainWindow::getSplitterWidgets(QSplitter* splitter) const
{
    QList<QWidget*> panes;
    for (QWidget* child : splitterChildren(splitter))
    {
        if (auto* nested = qobject_cast<QSplitter*>(child))
            panes += getSplitterWidgets(nested);
        else
            panes.append(child);
    }
    return panes;
}

// Writes orientation, sizes and child count, then either two nested records as byte arrays or the
// one pane. A root with a single 3D pane 800 wide gives 1 (horizontal), 1, 800, 1, then 0 for the
// kind, pane id, view id and name id. Field order and widths are the stored format, which
// SSplitterRecord reads back.
QByteArray CMainWindow::saveSplitterList(QSplitter* splitter) const
{
    if (!splitter)
        return QByteArray();
    const QList<QWidget*> children = splitterChildren(splitter);
    // The expanded pane's splitter is written with the sizes it had before.
    const QList<int> sizes =
        splitter == m_pExpansionSplitter && splitter->count() == 0 ? m_ExpansionSizes : splitter->sizes();
    CByteWriter writer;
    writer << qint64(splitter->orientation()) << qint32(sizes.size());
    for (int size : sizes)
        writer << qint32(size);
    writer << qint64(children.size());
    if (children.size() == 2)
    {
        for (QWidget* child : children)
            writer << saveSplitterList(qobject_cast<QSplitter*>(child));
        return writer.bytes();
    }
    for (QWidget* child : children)
    {
        // The kind comes first in a leaf: 0 for a 3D pane, 2 for an analysis pane. The last field
        // depends on it, a name id for the first and an item id for the second.
        if (auto* viewer = qobject_cast<COglViewer*>(child); viewer && m_pOglViewerList.contains(viewer))
            writer << qint64(0) << viewer->getPaneId() << viewer->getId() << viewer->getNameId();
        else if (auto* item = qobject_cast<IAnalyzeItemViewer*>(child); item && m_pItemViewerList.contains(item))
            writer << qint64(2) << item->getPaneId() << item->getId() << item->getAnalyzeItemId();
    }
    return writer.bytes();
}

// The whole record is read and checked before a widget is touched, so a refused record leaves the
// splitter as it was. firstPlaced goes in and out: it tells whether the existing first 3D viewer
// has already found its place.
bool CMainWindow::loadSplitterList(const QByteArray& bytes, QSplitter* splitter, bool& firstPlaced)
{
    if (!splitter)
        return false;
    SSplitterRecord record;
    if (!record.read(bytes) || !record.hasSoundPanes(!firstPlaced))
        return false;
    buildSplitterList(record, splitter, firstPlaced);
    return true;
}

// Builds depth-first, filling each nested splitter before adding it to its parent. The first 3D
// leaf takes over the viewer that already exists, and later ones get new viewers, so a record with
// three 3D leaves creates two when firstPlaced starts false and one viewer is listed.
void CMainWindow::buildSplitterList(const SSplitterRecord& record, QSplitter* splitter, bool& firstPlaced)
{
    splitter->setOrientation(Qt::Orientation(record.orientation));
    for (const SSplitterRecord& child : record.children)
    {
        // The handle width of a split, so that the panes come back with their sizes.
        QSplitter* nested = createSplitter();
        buildSplitterList(child, nested, firstPlaced);
        splitter->addWidget(nested);
    }
    for (const SSplitterLeaf& leaf : record.leaves)
    {
        if (leaf.kind == 0)
        {
            // The existing viewer is in the list already, so it just takes the stored ids and
            // moves here; addWidget takes it out of its former parent.
            if (!firstPlaced && !m_pOglViewerList.isEmpty())
            {
                COglViewer* viewer = m_pOglViewerList.first();
                viewer->setId(leaf.viewId);
                viewer->setPaneId(leaf.paneId);
                viewer->setNameId(leaf.nameOrItemId);
                splitter->addWidget(viewer);
                firstPlaced = true;
                continue;
            }
            auto* viewer = new COglViewer(leaf.viewId, leaf.paneId, leaf.nameOrItemId, false, nullptr, nullptr);
            splitter->addWidget(viewer);
            m_pOglViewerList.append(viewer);
            connectOglViewer(viewer, true);
            firstPlaced = true;
        }
        else if (leaf.kind == 2)
        {
            // The analysis pane starts without an item: the item id stored in the leaf is not
            // applied here. The factory may return null, and the leaf then stays without a pane.
            IAnalyzeItemViewer* viewer = MainWindowFactories()->createAnalyzeItemViewer(leaf.viewId, leaf.paneId, -1);
            if (!viewer)
                continue;
            splitter->addWidget(viewer);
            m_pItemViewerList.append(viewer);
            connectAnalyzeItemViewer(viewer, true);
        }
    }
    // Sizes come last because setSizes acts on the widgets the splitter holds at that moment.
    splitter->setSizes(record.sizes);
}

// Takes apart a splitter with two children and leaves a leaf alone. A pane still inside a removed
// leaf splitter is destroyed with it through Qt's parent ownership, so one that must survive has
// to be moved out first. The viewer lists are not changed here.
void CMainWindow::clearSplitterList(QSplitter* splitter)
{
    if (!splitter || splitter->count() != 2)
        return;
    // Both children are noted first, since detaching one shifts the index of the other.
    const QList<QWidget*> children = {splitter->widget(0), splitter->widget(1)};
    for (QWidget* child : children)
        clearSplitterList(qobject_cast<QSplitter*>(child));
    for (QWidget* child : children)
    {
        // Detaching empties the splitter at once, while deleteLater waits for the event loop; new
        // children can be added without meeting the old ones.
        child->setParent(nullptr);
        child->deleteLater();
    }
}

// One above the largest view id among the 3D panes, so gaps are not filled: ids 1, 2 and 4 give 5,
// and an empty list gives 1.
qint64 CMainWindow::getNextViewId() const
{
    qint64 largest = 0;
    for (const COglViewer* viewer : m_pOglViewerList)
        largest = std::max(largest, viewer->getId());
    return largest + 1;
}

// Same rule as for view ids. Instances of a view share its name id, so names can advance more
// slowly than panes.
qint64 CMainWindow::getNextNameId() const
{
    qint64 largest = 0;
    for (const COglViewer* viewer : m_pOglViewerList)
        largest = std::max(largest, viewer->getNameId());
    return largest + 1;
}

// Counts the 3D panes showing one view. SlotViewerClose closes the view's simulations when this is
// 1, as other instances would still be showing them.
qint64 CMainWindow::getOglViewerInstanceCount(qint64 viewId) const
{
    return std::count_if(m_pOglViewerList.begin(), m_pOglViewerList.end(),
                         [viewId](const COglViewer* viewer) { return viewer->getId() == viewId; });
}

// Picks the 3D pane to activate after viewIndex was closed, once the remaining panes are
// renumbered. With panes 1, 2 and 4, closed index 3 and next index 5, the distances are 2, 1 and
// 6, so pane 2 is chosen. Analysis panes are not considered, and the result is 1 if there is no 3D
// pane.
qint64 CMainWindow::getPreviousOglViewIndex(qint64 viewIndex) const
{
    // Distance x - h below the closed index, h + T - x above it: the pane that took
    // the index first, else the nearest lower one, else the nearest higher one.
    qint64 best = 1;
    // -1 marks that nothing has been measured yet; real distances start at 0.
    qint64 bestDistance = -1;
    for (const COglViewer* viewer : m_pOglViewerList)
    {
        const qint64 index = viewer->getPaneId();
        const qint64 distance = index <= viewIndex ? viewIndex - index : index + m_nNextViewIndex - viewIndex;
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

// Cameras of the 3D panes in tree order. Analysis panes leave no gap, so an entry's position
// counts 3D panes alone and matches the counter of setSplitterCameraList.
QVector<SCamera> CMainWindow::getSplitterCameraList(QSplitter* splitter) const
{
    QVector<SCamera> cameras;
    for (QWidget* pane : getSplitterWidgets(splitter))
    {
        if (auto* viewer = qobject_cast<COglViewer*>(pane); viewer && m_pOglViewerList.contains(viewer))
            cameras.append(viewer->getCamera());
    }
    return cameras;
}

// Gives the cameras back in the order getSplitterCameraList took them. The counter advances for
// each 3D pane even when the list has no camera for it, and it is a reference, so a caller can
// carry it on to another subtree.
void CMainWindow::setSplitterCameraList(QSplitter* splitter, const QVector<SCamera>& cameras,
                                        Qt::Orientation orientation, qint64& counter)
{
    for (QWidget* pane : getSplitterWidgets(splitter))
    {
        auto* viewer = qobject_cast<COglViewer*>(pane);
        if (!viewer || !m_pOglViewerList.contains(viewer))
            continue;
        if (counter >= 0 && counter < cameras.size())
            viewer->setCamera(cameras.at(int(counter)), qint64(orientation));
        ++counter;
    }
}

// Splits a pane in two by turning its holder from a leaf into an inner splitter with two new
// leaves, the old pane first and the new one second. An expanded pane is refused, since it stands
// outside its holder.
void CMainWindow::SlotViewerSplit(qint64 viewIndex, Qt::Orientation orientation, ViewSplit_e kind, qint64 analyzeType)
{
    COglViewer* viewer = getOglViewer(viewIndex);
    IAnalyzeItemViewer* itemViewer = viewer ? nullptr : getAnalyzeItemViewer(viewIndex);
    QWidget* pane = viewer ? static_cast<QWidget*>(viewer) : itemViewer;
    if (!pane || (viewer ? viewer->getExpanded() : itemViewer->getExpanded()))
        return;
    QSplitter* holder = getWidgetSplitter(m_pRootSplitter, pane);
    if (!holder)
        return;
    // Taken before the pane is moved and resized, and set again once the new layout stands.
    const SCamera camera = viewer ? viewer->getCamera() : SCamera();

    qint64 viewId = getNextViewId();
    qint64 nameId = viewer ? getNextNameId() : 0;
    // An instance shows the same view under the same name, so both ids are shared and its
    // simulations need no copying. The other kinds keep the fresh view id.
    if (viewer && kind == ViewSplitInstance)
    {
        viewId = viewer->getId();
        nameId = viewer->getNameId();
    }
    const qint64 newIndex = m_nNextViewIndex;
    COglViewer* newViewer = nullptr;
    IAnalyzeItemViewer* newItemViewer = nullptr;
    if (kind == ViewSplitPlotter)
    {
        // Without the analysis library there is no analysis pane to split off.
        newItemViewer = MainWindowFactories()->createAnalyzeItemViewer(viewId, newIndex, analyzeType);
        if (!newItemViewer)
            return;
    }
    else
    {
        newViewer = new COglViewer(viewId, newIndex, nameId, false, nullptr, nullptr);
    }
    // The index is used up once the new pane exists; the early return above must not leave a gap
    // in the numbering.
    ++m_nNextViewIndex;

    QSplitter* first = createSplitter();
    QSplitter* second = createSplitter();
    // Moving the pane into its new leaf empties the holder, which then takes the two leaves and
    // keeps its place in the tree.
    first->addWidget(pane);
    if (newViewer)
    {
        second->addWidget(newViewer);
        m_pOglViewerList.append(newViewer);
        connectOglViewer(newViewer, true);
    }
    else
    {
        second->addWidget(newItemViewer);
        m_pItemViewerList.append(newItemViewer);
        connectAnalyzeItemViewer(newItemViewer, true);
    }
    holder->setOrientation(orientation);
    holder->addWidget(first);
    holder->addWidget(second);
    // Qt scales the sizes to the room there is, so two equal values give equal halves. The minimum
    // of 1 keeps both from being 0 in a holder without extent.
    const int extent = std::max(1, orientation == Qt::Horizontal ? holder->width() : holder->height());
    holder->setSizes({extent, extent});

    if (viewer)
    {
        viewer->setCamera(camera, qint64(orientation));
        // An empty split keeps the new viewer's own camera. A 3D pane split off an analysis pane
        // does too, as there is no source camera.
        if (newViewer && kind != ViewSplitEmpty)
            newViewer->setCamera(camera, qint64(orientation));
    }
    if (viewer && kind == ViewSplitCopy)
    {
        const qint64 sourceViewId = viewer->getId();
        const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(sourceViewId);
        for (qint64 simulationId : simulations)
            SimulationManager()->duplicateSimulation(simulationId, sourceViewId, viewId);
        SimulationManager()->setActiveSimulationId(viewId, SimulationManager()->getActiveSimulationId(sourceViewId));
    }
}

// Removes a pane and lets its sibling's content move up into the common parent. The order matters:
// questions that can stop the close come first, then the tree, the lists, the numbering, the
// active pane and last the view itself.
void CMainWindow::SlotViewerClose(qint64 viewIndex)
{
    COglViewer* viewer = getOglViewer(viewIndex);
    IAnalyzeItemViewer* itemViewer = viewer ? nullptr : getAnalyzeItemViewer(viewIndex);
    QWidget* pane = viewer ? static_cast<QWidget*>(viewer) : itemViewer;
    // The last 3D pane stays, so an active view always remains to fall back on.
    if (!pane || (viewer && m_pOglViewerList.size() == 1))
        return;
    QSplitter* holder = getWidgetSplitter(m_pRootSplitter, pane);
    if (!holder || holder == m_pRootSplitter)
        return;
    QSplitter* grandHolder = getWidgetSplitter(m_pRootSplitter, holder);
    if (!grandHolder || grandHolder->count() != 2)
        return;
    auto* sibling = qobject_cast<QSplitter*>(grandHolder->widget(grandHolder->widget(0) == holder ? 1 : 0));
    if (!sibling)
        return;

    const qint64 instances = viewer ? getOglViewerInstanceCount(viewer->getId()) : 1;
    if (viewer && instances == 1)
    {
        const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(viewer->getId());
        for (qint64 simulationId : simulations)
        {
            // A refusal ends the close here, before the tree and the lists are changed.
            if (!SimulationManager()->startClosingSimulation(simulationId, viewer->getId()))
                return;
        }
    }
    // The pane has to be back in its holder, and the root splitter back in the grid, before the
    // tree is rebuilt.
    if (pane == m_pExpandedPane)
        SlotViewerExpand(viewIndex, false);

    // The sibling's children take the place of both; its cameras are set again for the new shape.
    const QVector<SCamera> cameras = getSplitterCameraList(sibling);
    const Qt::Orientation formerOrientation = grandHolder->orientation();
    const QList<int> siblingSizes = sibling->sizes();
    holder->setParent(nullptr);
    sibling->setParent(nullptr);
    grandHolder->setOrientation(sibling->orientation());
    // addWidget takes the child out of the sibling, so index 0 is the next one each time and the
    // loop ends when the sibling is empty. One pane or two splitters move up, which keeps the rule
    // for what a splitter holds.
    while (sibling->count() > 0)
        grandHolder->addWidget(sibling->widget(0));
    grandHolder->setSizes(siblingSizes);
    // Taken out of the holder so that it does not go down with it; the pane is still needed below.
    pane->setParent(nullptr);
    sibling->deleteLater();
    holder->deleteLater();
    qint64 counter = 0;
    setSplitterCameraList(grandHolder, cameras, formerOrientation, counter);

    const qint64 viewId = viewer ? viewer->getId() : -1;
    const qint64 nameId = viewer ? viewer->getNameId() : 0;
    if (viewer)
    {
        connectOglViewer(viewer, false);
        m_pOglViewerList.removeOne(viewer);
    }
    else
    {
        connectAnalyzeItemViewer(itemViewer, false);
        m_pItemViewerList.removeOne(itemViewer);
    }
    pane->deleteLater();

    // Closes the gap in the indices: with panes 1 to 4, closing 2 turns 3 into 2 and 4 into 3, and
    // the next free index goes from 5 to 4. Both kinds of pane share this numbering.
    --m_nNextViewIndex;
    for (COglViewer* other : qAsConst(m_pOglViewerList))
    {
        if (other->getPaneId() > viewIndex)
            other->setPaneId(other->getPaneId() - 1);
    }
    for (IAnalyzeItemViewer* other : qAsConst(m_pItemViewerList))
    {
        if (other->getPaneId() > viewIndex)
            other->setPaneId(other->getPaneId() - 1);
    }
    if (viewIndex < m_nActiveViewIndex)
        --m_nActiveViewIndex;
    // Also reached when the active pane was the one just above: closing 2 with 3 active gives
    // active index 2, and the search then finds that same pane at distance 0. The activation is
    // forced because the index is already set.
    if (m_nActiveViewIndex == viewIndex)
    {
        m_nActiveViewIndex = getPreviousOglViewIndex(viewIndex);
        SlotViewerActivated(m_nActiveViewIndex, true);
    }

    // The count was taken before the viewer left the list. Names above the removed one move down
    // by one, so names 1, 2, 2, 3 become 1, 1, 2 when the first view closes.
    if (viewer && instances == 1)
    {
        SimulationManager()->removeView(viewId);
        // Name 0 (a pane split off an analysis pane) is outside the numbering of the others.
        for (COglViewer* other : qAsConst(m_pOglViewerList))
        {
            if (nameId > 0 && other->getNameId() > nameId)
                other->setNameId(other->getNameId() - 1);
        }
    }
    refreshView(-1, true, false);
}

// Expanding puts the pane alone in the grid cell of the hidden root splitter; collapsing puts it
// back. One pane can be expanded at a time, and a request for a second is ignored.
void CMainWindow::SlotViewerExpand(qint64 viewIndex, bool expand)
{
    COglViewer* viewer = getOglViewer(viewIndex);
    QWidget* pane = viewer ? static_cast<QWidget*>(viewer) : getAnalyzeItemViewer(viewIndex);
    if (!pane || !ui)
        return;
    if (expand)
    {
        QSplitter* holder = m_pExpandedPane ? nullptr : getWidgetSplitter(m_pRootSplitter, pane);
        if (!holder)
            return;
        m_pExpansionSplitter = holder;
        m_pExpandedPane = pane;
        // Noted while the pane is still inside, for saveSplitterList to write while the holder is
        // empty.
        m_ExpansionSizes = holder->sizes();
        ui->m_pGridLayout->removeWidget(m_pRootSplitter);
        m_pRootSplitter->hide();
        // The grid layout takes the pane over from its holder, which stays in the tree with no
        // child.
        ui->m_pGridLayout->addWidget(pane, 0, 0);
        return;
    }
    if (pane != m_pExpandedPane)
        return;
    ui->m_pGridLayout->removeWidget(pane);
    QSplitter* holder = m_pExpansionSplitter;
    m_pExpansionSplitter = nullptr;
    m_pExpandedPane = nullptr;
    // The holder was a leaf, so the pane returns as its one child and no sizes need to be set.
    holder->addWidget(pane);
    ui->m_pGridLayout->addWidget(m_pRootSplitter, 0, 0);
    m_pRootSplitter->show();
}

void CMainWindow::restoreExpandedPane()
{
    QWidget* pane = m_pExpandedPane;
    if (!pane)
        return;
    auto* viewer = qobject_cast<COglViewer*>(pane);
    auto* itemViewer = qobject_cast<IAnalyzeItemViewer*>(pane);
    // The pane's own button state goes back too, so that it can be split again.
    if (viewer && viewer->getExpanded())
        viewer->toggleExpand();
    // toggleExpand may already have brought the pane back through its signal, and the expanded
    // pane is then null. Otherwise it is collapsed here.
    if (m_pExpandedPane == pane)
        SlotViewerExpand(viewer ? viewer->getPaneId() : itemViewer->getPaneId(), false);
}

// Makes a 3D pane the active one and refreshes the window for its simulation. An analysis pane
// does not become the active pane: it just announces its item, and m_nActiveViewIndex keeps naming
// a 3D pane.
void CMainWindow::SlotViewerActivated(qint64 viewIndex, bool force)
{
    if (viewIndex == m_nActiveViewIndex && !force)
        return;
    if (COglViewer* activated = getOglViewer(viewIndex))
    {
        m_nActiveViewIndex = viewIndex;
        SimulationManager()->setViewWorkedIn(activated->getId());
        for (COglViewer* viewer : qAsConst(m_pOglViewerList))
            viewer->setActive(viewer == activated, false);
        // While something waits for a picked point, the newly activated pane is switched to point
        // picking as well.
        if (m_pMouseClickReceiver)
            emit activated->SignalModeIn(MouseModePickPoint);
        SlotActiveSimulationChanged();
        return;
    }
    if (const IAnalyzeItemViewer* itemViewer = getAnalyzeItemViewer(viewIndex))
        emit SignalAnalyzeItemActivated(itemViewer->getAnalyzeItemId());
}

// Keeps an analysis item in one pane at a time: when a pane loads an item that another one shows,
// the other is emptied.
void CMainWindow::SlotAnalyzeItemLoaded(qint64 viewIndex, qint64 itemId)
{
    // An empty pane keeps the others as they are; emptying them again would only echo back.
    if (itemId < 0)
        return;
    for (IAnalyzeItemViewer* viewer : qAsConst(m_pItemViewerList))
    {
        if (viewer->getPaneId() != viewIndex && viewer->getAnalyzeItemId() == itemId)
            viewer->setAnalyzeItemId(-1, false, true);
    }
}

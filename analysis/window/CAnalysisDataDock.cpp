/*
 * Mirrors the item manager's analysis items as a tree and turns clicks on its rows into signals of
 * the items. Manager signals come in through the slots, which add, remove, rename or select rows;
 * the tree's own signals go out through the two on_m_pExplorerTree slots. Rows and ids are paired
 * by position in two pairs of lists, one for items and one for categories, so both lists of a pair
 * must change together. m_bIsSelecting stops a selection that came from the manager from being
 * sent back as a new one.
 */
#include "analysis/window/CAnalysisDataDock.h"

#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "framework/NameLists.h"
#include "ui/panel/CDragData.h"

#include "ui_CAnalysisDataDock.h"

#include <QMimeData>

CAnalysisDataDock::CAnalysisDataDock(QWidget* parent) : QDockWidget(parent), ui(new Ui::CAnalysisDataDock)
{
    ui->setupUi(this);
    initializeData();
}

CAnalysisDataDock::~CAnalysisDataDock()
{
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    disconnect(manager, &CAnalyzeItemManager::SignalAnalyzeItemCreated, this, &CAnalysisDataDock::SlotAnalyzeItemCreated);
    disconnect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this, &CAnalysisDataDock::SlotAnalyzeItemDeleted);
    disconnect(manager, &CAnalyzeItemManager::SignalAnalyzeItemSelected, this,
               &CAnalysisDataDock::SlotAnalyzeItemSelected);
    disconnect(manager, &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
               &CAnalysisDataDock::SlotAnalyzeItemNameChanged);
    // The tree is a child widget and dies only in the base class destructor, when this object's
    // lists are already gone, so a late signal from it must find no slot here.
    disconnect(ui->m_pExplorerTree, nullptr, this, nullptr);
    ui->m_pExplorerTree->setMimeDataSupplier(nullptr);
    delete ui;
}

void CAnalysisDataDock::initializeData()
{
    // The lists go before the rows: clearing the tree can raise a selection change, and the
    // handler must not walk pointers to deleted rows.
    m_nItemIdList.clear();
    m_pItemNodeList.clear();
    m_nCategoryIdList.clear();
    m_pCategoryNodeList.clear();
    ui->m_pExplorerTree->clear();
    ui->m_pExplorerTree->setMimeDataSupplier(this);
    ui->m_pExplorerTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Unique connections let this be called again without a slot running twice per signal.
    connect(ui->m_pExplorerTree, &QWidget::customContextMenuRequested, this,
            &CAnalysisDataDock::SlotCustomContextMenuRequested, Qt::UniqueConnection);
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemCreated, this, &CAnalysisDataDock::SlotAnalyzeItemCreated,
            Qt::UniqueConnection);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this, &CAnalysisDataDock::SlotAnalyzeItemDeleted,
            Qt::UniqueConnection);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemSelected, this,
            &CAnalysisDataDock::SlotAnalyzeItemSelected, Qt::UniqueConnection);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
            &CAnalysisDataDock::SlotAnalyzeItemNameChanged, Qt::UniqueConnection);
    m_bIsSelecting = false;
}

QMimeData* CAnalysisDataDock::supplyTreeMimeData(qint64, QList<QTreeWidgetItem*> items) const
{
    QVector<qint64> ids;
    for (QTreeWidgetItem* node : qAsConst(items))
    {
        // A row outside the item list yields -1 instead of being skipped, so the ids match the
        // rows in number and order: the row of item 7 and a category row give {7, -1}.
        const int index = m_pItemNodeList.indexOf(node);
        ids.append(index < 0 ? -1 : m_nItemIdList.at(index));
    }
    return CDragData::createAnalysisMimeData(ids);
}

void CAnalysisDataDock::clearItemChildren(QTreeWidgetItem* node)
{
    if (!node)
        return;
    for (int i = node->childCount() - 1; i >= 0; --i)
        clearItemChildren(node->child(i));
    int index = m_pItemNodeList.indexOf(node);
    if (index >= 0)
    {
        m_pItemNodeList.removeAt(index);
        m_nItemIdList.removeAt(index);
    }
    index = m_pCategoryNodeList.indexOf(node);
    if (index >= 0)
    {
        m_pCategoryNodeList.removeAt(index);
        m_nCategoryIdList.removeAt(index);
    }
}

QTreeWidgetItem* CAnalysisDataDock::getItemNode(qint64 itemId) const
{
    const int index = m_nItemIdList.indexOf(itemId);
    return index < 0 ? nullptr : m_pItemNodeList.at(index);
}

QTreeWidgetItem* CAnalysisDataDock::getCategoryNode(qint64 category) const
{
    const int index = m_nCategoryIdList.indexOf(category);
    return index < 0 ? nullptr : m_pCategoryNodeList.at(index);
}

qint64 CAnalysisDataDock::nodeCategory(QTreeWidgetItem* node) const
{
    const int index = m_pCategoryNodeList.indexOf(node);
    return index < 0 ? 2 : m_nCategoryIdList.at(index);
}

void CAnalysisDataDock::SlotAnalyzeItemCreated(qint64 itemId)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (m_nItemIdList.contains(itemId) || !item)
        return;
    const qint64 category = getAnalyzeItemCategory(item->getItemType());
    QTreeWidget* tree = ui->m_pExplorerTree;
    QTreeWidgetItem* parent = nullptr;
    if (category != 2)
    {
        const int count = tree->topLevelItemCount();
        int insertAt = count;
        for (int i = 0; i < count; ++i)
        {
            QTreeWidgetItem* node = tree->topLevelItem(i);
            const qint64 nodeKind = nodeCategory(node);
            if (nodeKind == category)
            {
                parent = node;
                break;
            }
            // Remembers only the first row of a higher category; insertAt == count means none was
            // found yet. With just a row of category 1 in the tree, an item of category 0 gets
            // insertAt 0 and its new category row lands above.
            if (nodeKind > category && insertAt == count)
                insertAt = i;
        }
        if (!parent)
        {
            parent = new QTreeWidgetItem;
            // Enabled only, so a category row can be neither selected nor dragged.
            parent->setFlags(Qt::ItemIsEnabled);
            parent->setIcon(0, getAnalyzeCategoryIcon(category));
            parent->setText(0, getAnalyzeCategoryNameList().value(int(category)));
            tree->insertTopLevelItem(insertAt, parent);
            m_pCategoryNodeList.append(parent);
            m_nCategoryIdList.append(category);
        }
    }
    auto* node = new QTreeWidgetItem;
    node->setText(0, item->getDisplayName());
    node->setIcon(0, getAnalyzeItemIcon(item->getItemType()));
    node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
    if (parent)
        parent->addChild(node);
    else
        tree->addTopLevelItem(node);
    m_pItemNodeList.append(node);
    m_nItemIdList.append(itemId);
    // Expanding works only once the row is in a tree, so this follows the insertion.
    for (QTreeWidgetItem* ancestor = node->parent(); ancestor; ancestor = ancestor->parent())
        ancestor->setExpanded(true);
}

void CAnalysisDataDock::SlotAnalyzeItemDeleted(qint64 itemId)
{
    const int index = m_nItemIdList.indexOf(itemId);
    if (index < 0)
        return;
    QTreeWidgetItem* node = m_pItemNodeList.at(index);
    // Unlisted before the row leaves the tree, since removing a selected row can raise a selection
    // change whose handler walks these lists.
    m_nItemIdList.removeAt(index);
    m_pItemNodeList.removeAt(index);
    while (node)
    {
        // Read first, because removing the row clears its parent.
        QTreeWidgetItem* parent = node->parent();
        if (parent)
            parent->removeChild(node);
        else
            ui->m_pExplorerTree->takeTopLevelItem(ui->m_pExplorerTree->indexOfTopLevelItem(node));
        const int categoryIndex = m_pCategoryNodeList.indexOf(node);
        if (categoryIndex >= 0)
        {
            m_pCategoryNodeList.removeAt(categoryIndex);
            m_nCategoryIdList.removeAt(categoryIndex);
        }
        delete node;
        // Climbs only while parents run empty: deleting the last item of a category makes a second
        // round that removes the category row, whose parent is null and ends the loop.
        node = parent && parent->childCount() == 0 ? parent : nullptr;
    }
}

void CAnalysisDataDock::SlotAnalyzeItemSelected(qint64 itemId)
{
    QTreeWidgetItem* node = getItemNode(itemId);
    if (!node)
        return;
    // The calls below can raise selection changes; the flag keeps them from going out again as
    // SignalItemSelected.
    m_bIsSelecting = true;
    ui->m_pExplorerTree->clearSelection();
    node->setSelected(true);
    m_bIsSelecting = false;
}

void CAnalysisDataDock::SlotAnalyzeItemNameChanged(qint64 itemId)
{
    QTreeWidgetItem* node = getItemNode(itemId);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (node && item)
        node->setText(0, item->getDisplayName());
}

void CAnalysisDataDock::SlotAnalyzeItemRunChanged(qint64 itemId)
{
    // Deletion must come first, as creation ignores an id that still has a row. The new row comes
    // last in its category and is not selected.
    SlotAnalyzeItemDeleted(itemId);
    SlotAnalyzeItemCreated(itemId);
}

void CAnalysisDataDock::SlotCustomContextMenuRequested(const QPoint&)
{
    // The click position plays no part: the first selected row in list order whose item still
    // exists shows its menu.
    for (int i = 0; i < m_pItemNodeList.size(); ++i)
    {
        if (!m_pItemNodeList.at(i)->isSelected())
            continue;
        if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemIdList.at(i)))
        {
            item->showMenu();
            return;
        }
    }
}

void CAnalysisDataDock::on_m_pExplorerTree_itemActivated(QTreeWidgetItem* node, int)
{
    const int index = m_pItemNodeList.indexOf(node);
    if (index < 0 || m_nItemIdList.at(index) == -1)
        return;
    const qint64 id = m_nItemIdList.at(index);
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(id))
        emit item->SignalItemActivated(id);
}

void CAnalysisDataDock::on_m_pExplorerTree_itemSelectionChanged()
{
    if (m_bIsSelecting)
        return;
    // One signal goes out even for several selected rows, for the first in list order; an emptied
    // selection sends none.
    for (int i = 0; i < m_pItemNodeList.size(); ++i)
    {
        if (!m_pItemNodeList.at(i)->isSelected())
            continue;
        const qint64 id = m_nItemIdList.at(i);
        if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(id))
        {
            emit item->SignalItemSelected(id);
            return;
        }
    }
}

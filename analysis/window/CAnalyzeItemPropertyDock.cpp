/*
 * Shows the properties of one analysis item in two trees, one for the item and one for its current
 * data source with that source's filter, and writes edits back. Each property row holds an editor
 * with an address made of pack and position; an edit brings the address back and resolveAddress
 * turns it into a property name and a pack to write to. Changes made elsewhere arrive as manager
 * signals and refresh the matching row. Each pack's name list and row list must stay parallel and
 * be cleared with their tree. m_bIsUpdating tells the handlers to ignore the dock's own writes.
 */
#include "analysis/window/CAnalyzeItemPropertyDock.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "framework/NameLists.h"
#include "ui/widgets/CCustomDataWidget.h"
#include "ui/widgets/CTextValidator.h"

#include "ui_CAnalyzeItemPropertyDock.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <cfloat>

namespace
{
// Column-0 data of role 14 that tells a category row (0) from a property row (1).
constexpr int RowKindRole = 14;
} // namespace

// The view is also the parent, so the delegate is deleted with its tree; setItemDelegate alone
// would not take ownership.
CDelegate::CDelegate(QTreeWidget* view, int rowHeight) : QStyledItemDelegate(view), m_pView(view), m_nRowHeight(rowHeight)
{
}

// Draws a thin grey frame around property rows and leaves category rows plain. isInt is checked as
// well, so a row without the role's data is not framed.
void CDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    bool isInt = false;
    const QAbstractItemModel* model = m_pView ? m_pView->model() : nullptr;
    if (model && model->data(index, RowKindRole).toInt(&isInt) == 1 && isInt)
    {
        painter->setPen(QPen(QBrush(Qt::lightGray), 0.5));
        painter->drawRect(option.rect);
    }
    // The pen is put back before the base class paints, so the frame's colour does not reach the
    // normal drawing.
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}

QSize CDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A row height of -1 keeps the height the style asks for; the width is the style's in either
    // case.
    if (m_nRowHeight != -1)
        size.setHeight(m_nRowHeight);
    return size;
}

// setupUi comes first because it creates the trees, the table and the stack used below. The dock
// then follows the two managers by signals, so it also shows changes that were not made in it.
CAnalyzeItemPropertyDock::CAnalyzeItemPropertyDock(QWidget* parent)
    : CDockWidget(parent), ui(new Ui::CAnalyzeItemPropertyDock)
{
    ui->setupUi(this);
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this,
            &CAnalyzeItemPropertyDock::SlotAnalyzeItemDeleted);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDataSourceCountChanged, this,
            &CAnalyzeItemPropertyDock::SlotAnalyzeItemDataSourceCountChanged);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged, this,
            &CAnalyzeItemPropertyDock::SlotAnalyzeItemPropertyParameterChanged);
    connect(manager, &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged, this,
            &CAnalyzeItemPropertyDock::SlotDataSourcePropertyParameterChanged);
    connect(DataFilterManager(), &CDataFilterManager::SignalPropertyParameterChanged, this,
            &CAnalyzeItemPropertyDock::SlotFilterPropertyParameterChanged);
    // Each tree gets its own delegate, since a delegate reads the row kind from the model of the
    // one view it was given.
    ui->m_pDataTree->setItemDelegate(new CDelegate(ui->m_pDataTree, 26));
    ui->m_pItemTree->setItemDelegate(new CDelegate(ui->m_pItemTree, 26));
    m_sCollapsedCategoryList.clear();
    ui->m_pStackWidget->setCurrentIndex(0);
}

// The connections are cut before ui is freed. The child widgets live on until the base class
// destructor, and a signal from them or from a manager would otherwise run a slot that reads the
// deleted ui.
CAnalyzeItemPropertyDock::~CAnalyzeItemPropertyDock()
{
    disconnect(AnalyzeItemManager(), nullptr, this, nullptr);
    disconnect(DataFilterManager(), nullptr, this, nullptr);
    disconnect(ui->m_pDataSourceTable, nullptr, this, nullptr);
    delete ui;
}

// Forgetting the item is part of hiding: SlotAnalyzeItemActivated ignores the item that is already
// shown, so with the old id kept, activating the same item again would not bring the dock back.
void CAnalyzeItemPropertyDock::hideDock()
{
    emit SignalMouseClickReceiver(nullptr);
    m_nAnalyzeItemId = -1;
    hide();
}

// Switches the dock to another item. An unknown id is dropped before anything changes, so the dock
// keeps what it shows.
void CAnalyzeItemPropertyDock::SlotAnalyzeItemActivated(qint64 itemId)
{
    if (itemId == m_nAnalyzeItemId || !AnalyzeItemManager()->getAnalyzeItem(itemId))
        return;
    emit SignalCloseExcept(this);
    // Floated beside a hidden window the dock waits for the window to show.
    if (!isFloating() || !parentWidget() || parentWidget()->isVisible())
        show();
    // The id must be set before updateData, which takes the item to show from it.
    m_nAnalyzeItemId = itemId;
    updateData();
}

void CAnalyzeItemPropertyDock::SlotRefreshAll()
{
    if (m_nAnalyzeItemId != -1)
        updateData();
}

// Rebuilds the whole dock for the current item. When the item no longer exists, it does what a
// deletion signal for it would have done.
void CAnalyzeItemPropertyDock::updateData()
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item)
    {
        SlotAnalyzeItemDeleted(m_nAnalyzeItemId);
        return;
    }
    // Held over the whole rebuild so that filling the table is not taken for renaming or
    // selecting. updateDataSourceTable restores the value it finds, so the flag stays set for the
    // trees too.
    m_bIsUpdating = true;
    const qint64 category = getAnalyzeItemCategory(item->getItemType());
    const qint64 count = item->getDataSourceCount();
    const bool noTypes = item->getSupportedDataFilterTypeList().isEmpty();
    const bool single = item->isSingleDataSource();
    const bool linked = item->isLinkedItem();
    ui->m_pDataSourceTable->setVisible(!single);
    // Adding needs an item that supports some filter type, may hold several sources and is not
    // linked. Removing does not depend on the supported types, so its button can be visible alone.
    ui->m_pAddDataB->setVisible(!(noTypes || single || linked));
    ui->m_pRemoveDataB->setVisible(!(single || linked));
    updateDataSourceTable();
    ui->m_pTabWidget->setTabText(1, getAnalyzeCategoryNameList().value(int(category)));
    ui->m_pTabWidget->setTabIcon(1, getAnalyzeCategoryIcon(category));
    // A newly shown item starts at its first source. This has to precede updateDataSourceTree,
    // which would otherwise use the index left by the previous item.
    m_nDataSourceIndex = count > 0 ? 0 : -1;
    updateDataSourceTree();
    updateAnalyzeItemTree();
    m_bIsUpdating = false;
}

// Returns the member itself, not a copy, so that buildPropertyTree can append to it.
QStringList* CAnalyzeItemPropertyDock::nameList(PropertyPack_e pack)
{
    switch (pack)
    {
    case PropertyPack_AnalyzeItem:
        return &m_sAnalyzeItemPropertyNameList;
    case PropertyPack_DataFilter:
        return &m_sDataFilterPropertyNameList;
    case PropertyPack_DataSource:
        return &m_sDataSourcePropertyNameList;
    }
    return nullptr;
}

// The row at position k belongs to the name at position k in nameList for the same pack; anything
// that changes one list has to change the other.
QVector<QTreeWidgetItem*>* CAnalyzeItemPropertyDock::rowList(PropertyPack_e pack)
{
    switch (pack)
    {
    case PropertyPack_AnalyzeItem:
        return &m_pAnalyzeItemTreeItemList;
    case PropertyPack_DataFilter:
        return &m_pDataFilterTreeItemList;
    case PropertyPack_DataSource:
        return &m_pDataSourceTreeItemList;
    }
    return nullptr;
}

// A number outside the three packs gives an empty list. resolveAddress relies on this, as it casts
// the pack from a plain int.
QStringList CAnalyzeItemPropertyDock::getPropertyNameList(PropertyPack_e pack) const
{
    switch (pack)
    {
    case PropertyPack_AnalyzeItem:
        return m_sAnalyzeItemPropertyNameList;
    case PropertyPack_DataFilter:
        return m_sDataFilterPropertyNameList;
    case PropertyPack_DataSource:
        return m_sDataSourcePropertyNameList;
    }
    return QStringList();
}

// Finds the pack anew on each call, so editors hold only an address and no pointer to an item,
// filter or source that may be gone by the time of the edit. Filter and source need a valid source
// index; without one the result is null.
CDataPropertyPack* CAnalyzeItemPropertyDock::getDataPropertyPack(PropertyPack_e pack) const
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item)
        return nullptr;
    const bool inRange = m_nDataSourceIndex >= 0 && m_nDataSourceIndex < item->getDataSourceCount();
    switch (pack)
    {
    case PropertyPack_AnalyzeItem:
        return item;
    case PropertyPack_DataFilter:
        return inRange ? DataFilterManager()->getDataFilter(item->getDataSource(m_nDataSourceIndex).getDataFilterId())
                       : nullptr;
    // The source is taken by pointer because callers write to it; a change to a copied source
    // would not reach the item.
    case PropertyPack_DataSource:
        return inRange ? item->getDataSourcePointer(m_nDataSourceIndex) : nullptr;
    }
    return nullptr;
}

// Gives -1 when there is no item or no current source.
qint64 CAnalyzeItemPropertyDock::currentSourceFilterId() const
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item || m_nDataSourceIndex < 0 || m_nDataSourceIndex >= item->getDataSourceCount())
        return -1;
    return item->getDataSource(m_nDataSourceIndex).getDataFilterId();
}

qint64 CAnalyzeItemPropertyDock::getDataFilterId() const
{
    return currentSourceFilterId();
}

// Appends one pack's rows to the tree without clearing it, so the data tree can hold the filter's
// rows followed by the source's. The caller has to empty the tree and the pack's two lists first.
void CAnalyzeItemPropertyDock::buildPropertyTree(QTreeWidget* tree, const CDataPropertyPack& sheet,
                                                 PropertyPack_e pack)
{
    QStringList* names = nameList(pack);
    QVector<QTreeWidgetItem*>* rows = rowList(pack);
    for (const QString& category : sheet.getCategoryList())
    {
        QTreeWidgetItem* categoryRow = nullptr;
        // Properties of the unnamed category get no heading and stand at the top level.
        if (!category.isEmpty())
        {
            categoryRow = new QTreeWidgetItem(tree);
            categoryRow->setText(0, category);
            QFont font = categoryRow->font(0);
            font.setWeight(75);
            categoryRow->setFont(0, font);
            categoryRow->setFlags(Qt::ItemIsEnabled);
            categoryRow->setData(0, RowKindRole, 0);
        }
        for (const CDataProperty& property : sheet.getDataPropertyList(category))
        {
            // Hidden data gets no row and no name in the list, so later changes to it find no
            // index and are ignored. A property that is merely not visible does get a row, hidden
            // below, which refreshRow can show later.
            if (property.getParameterBool("IsHiddenData", false))
                continue;
            auto* row = categoryRow ? new QTreeWidgetItem(categoryRow) : new QTreeWidgetItem(tree);
            row->setFlags(Qt::ItemIsEnabled);
            row->setData(0, RowKindRole, 1);
            // The editor is filled before its signals are connected, so loading the stored value
            // is not taken for an edit. setItemWidget gives it to the tree, which deletes it
            // together with its row.
            auto* editor = new CCustomDataWidget(tree);
            editor->initializeProperty(property);
            tree->setItemWidget(row, 0, editor);
            // The size is read before the row is appended, so it equals the row's coming position:
            // the first row of a pack gets 0, the next 1. The source's rows start at 0 again
            // although they share the tree with the filter's, because the pack is part of the
            // address.
            editor->setId(QPoint(int(pack), rows->size()));
            connectCustomDataWidget(editor);
            rows->append(row);
            names->append(property.getName());
            row->setHidden(!property.getParameterBool("IsVisible", true));
        }
    }
}

// The folded categories have to be noted before clear() deletes the rows they are read from. The
// two lists are emptied at the same time, as their pointers would lead to deleted rows.
void CAnalyzeItemPropertyDock::updateAnalyzeItemTree()
{
    BackupCollapsedCategoryList(ui->m_pItemTree);
    ui->m_pItemTree->clear();
    m_sAnalyzeItemPropertyNameList.clear();
    m_pAnalyzeItemTreeItemList.clear();
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (m_nAnalyzeItemId == -1 || !item)
        return;
    buildPropertyTree(ui->m_pItemTree, *item, PropertyPack_AnalyzeItem);
    applyCollapsedCategoryList(ui->m_pItemTree);
    fitTreeToRows(ui->m_pItemTree);
}

// Rebuilds the rows of the current source and its filter, and is the place where
// m_nDataSourceIndex is brought back into range.
void CAnalyzeItemPropertyDock::updateDataSourceTree()
{
    BackupCollapsedCategoryList(ui->m_pDataTree);
    ui->m_pDataTree->clear();
    m_sDataFilterPropertyNameList.clear();
    m_pDataFilterTreeItemList.clear();
    m_sDataSourcePropertyNameList.clear();
    m_pDataSourceTreeItemList.clear();
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const qint64 count = m_nAnalyzeItemId == -1 || !item ? 0 : item->getDataSourceCount();
    // With sources present, -1 becomes 0 and an index past the end becomes the last one: 3 with 2
    // sources gives 1. With no sources an index of 0 or more becomes -1.
    if (m_nDataSourceIndex == -1 && count > 0)
        m_nDataSourceIndex = 0;
    if (m_nDataSourceIndex >= count)
        m_nDataSourceIndex = count - 1;
    if (count <= 0)
        return;
    const CDataSource source = item->getDataSource(m_nDataSourceIndex);
    const CDataFilter* filter = DataFilterManager()->getDataFilter(source.getDataFilterId());
    // Without its filter the source's own properties are not listed either.
    if (!filter)
        return;
    buildPropertyTree(ui->m_pDataTree, *filter, PropertyPack_DataFilter);
    buildPropertyTree(ui->m_pDataTree, source, PropertyPack_DataSource);
    applyCollapsedCategoryList(ui->m_pDataTree);
    fitTreeToRows(ui->m_pDataTree);
}

// Sets the tree's minimum width so that no editor is cut off. The iterator also visits folded and
// hidden rows, so opening a category does not need more width; category rows have no editor and do
// not count.
void CAnalyzeItemPropertyDock::fitTreeToRows(QTreeWidget* tree)
{
    int widest = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (const QWidget* row = tree->itemWidget(*it, 0)) {
            int depth = 0;
            for (const QTreeWidgetItem* parent = (*it)->parent(); parent; parent = parent->parent())
                ++depth;
            // A row directly under a category has depth 1 and is indented twice: an editor of 200
            // with an indentation of 20 needs 240. A frame of 1 and a scroll bar of 17 then make
            // 259.
            widest = qMax(widest, row->minimumSizeHint().width() + tree->indentation() * (depth + 1));
        }
    // The scroll bar's width is always included, so the rows still fit when the bar appears.
    tree->setMinimumWidth(widest + 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width());
}

// Updates the list from the rows now in the tree and leaves other names in it alone. The list
// serves both trees and outlives a change of item, so a category folded for one item is also
// folded for the next one that has a category of that name.
void CAnalyzeItemPropertyDock::BackupCollapsedCategoryList(QTreeWidget* tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* row = tree->topLevelItem(i);
        const QString text = row->text(0);
        const bool listed = m_sCollapsedCategoryList.contains(text);
        if (!listed && !row->isExpanded())
            m_sCollapsedCategoryList.append(text);
        else if (listed && row->isExpanded())
            m_sCollapsedCategoryList.removeAll(text);
    }
}

// Runs after the rows are built. A category not in the list is opened, so new categories start
// unfolded.
void CAnalyzeItemPropertyDock::applyCollapsedCategoryList(QTreeWidget* tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        row->setExpanded(!m_sCollapsedCategoryList.contains(row->text(0)));
    }
}

// Each kind of editor reports through its own signal; combo boxes and spin boxes share the integer
// slot. Nothing has to be disconnected on a rebuild, as the connections end with the editor.
void CAnalyzeItemPropertyDock::connectCustomDataWidget(CCustomDataWidget* widget)
{
    connect(widget, &CCustomDataWidget::SignalFontChanged, this, &CAnalyzeItemPropertyDock::SlotFontChanged);
    connect(widget, &CCustomDataWidget::SignalColorChanged, this, &CAnalyzeItemPropertyDock::SlotColorChanged);
    connect(widget, &CCustomDataWidget::SignalTextChanged, this, &CAnalyzeItemPropertyDock::SlotTextChanged);
    connect(widget, &CCustomDataWidget::SignalComboBoxChanged, this, &CAnalyzeItemPropertyDock::SlotIntChanged);
    connect(widget, &CCustomDataWidget::SignalSpinBoxChanged, this, &CAnalyzeItemPropertyDock::SlotIntChanged);
    connect(widget, &CCustomDataWidget::SignalSliderChanged, this, &CAnalyzeItemPropertyDock::SlotDoubleChanged);
    connect(widget, &CCustomDataWidget::SignalMinMaxChanged, this, &CAnalyzeItemPropertyDock::SlotQPointFChanged);
    connect(widget, &CCustomDataWidget::SignalCheckboxChanged, this, &CAnalyzeItemPropertyDock::SlotCheckboxChanged);
    connect(widget, &CCustomDataWidget::SignalButtonPressed, this, &CAnalyzeItemPropertyDock::SlotButtonPressed);
}

// Turns an editor's address into the property it edits: position 2 of the source pack is the third
// name in that pack's list. A position out of range gives an empty name and a vanished item or
// source a null pack; either makes the result false, and callers must then use neither.
bool CAnalyzeItemPropertyDock::resolveAddress(const QPoint& address, QString* name, CDataPropertyPack** pack) const
{
    const PropertyPack_e kind = PropertyPack_e(address.x());
    *name = getPropertyNameList(kind).value(address.y());
    *pack = getDataPropertyPack(kind);
    return !name->isEmpty() && *pack;
}

// Like the other value slots below, this only stores the value under the property's name; an
// address that no longer resolves drops the edit.
void CAnalyzeItemPropertyDock::SlotFontChanged(QPoint address, QFont font)
{
    QString name;
    CDataPropertyPack* pack = nullptr;
    if (resolveAddress(address, &name, &pack))
        pack->setPropertyValue(name, font);
}

void CAnalyzeItemPropertyDock::SlotColorChanged(QPoint address, QColor color)
{
    QString name;
    CDataPropertyPack* pack = nullptr;
    if (resolveAddress(address, &name, &pack))
        pack->setPropertyValue(name, color);
}

// Text that fails the property's check is not stored, so the pack keeps its last valid value.
void CAnalyzeItemPropertyDock::SlotTextChanged(QPoint address, QString text)
{
    QString name;
    CDataPropertyPack* pack = nullptr;
    if (!resolveAddress(address, &name, &pack))
        return;
    // The check the editor applies: "Validator" holds the check kind itself.
    const long long kind = pack->getDataPropertyCopy(name).getParameterInt("Validator", 0);
    // A stored number outside the known kinds counts as no check, because the cast would otherwise
    // give a kind that does not exist.
    const Validator_e validator =
        kind >= Validator_None && kind <= Validator_IVector ? Validator_e(kind) : Validator_None;
    if (!CTextValidator::isValid(text, validator, -DBL_MAX, DBL_MAX))
        return;
    pack->setPropertyValue(name, text);
}

void CAnalyzeItemPropertyDock::SlotIntChanged(QPoint address, qint64 value)
{
    QString name;
    CDataPropertyPack* pack = nullptr;
    if (resolveAddress(address, &name, &pack))
        pack->setPropertyValue(name, static_cast<long long>(value));
}

void CAnalyzeItemPropertyDock::SlotDoubleChanged(QPoint address, double value)
{
    QString name;
    CDataPropertyPack* pack = nullptr;
    if (resolveAddress(address, &name, &pack))
        pack->setPropertyValue(name, value);
}

void CAnalyzeItemPropertyDock::SlotQPointFChanged(QPoint address, QPointF value)
{
    QString name;
    CDataPropertyPack* pack = nullptr;
    if (!resolveAddress(address, &name, &pack))
        return;
    // The editor sends 999999 for the side it left as it was.
    const QPointF stored = pack->getPropertyValueQPointF(name, QPointF(999999, 999999));
    // Each side is filled in on its own: with (2, 8) stored, an edit of (5, 999999) is saved as
    // (5, 8). Writing the point as it came would replace the untouched limit with the marker.
    if (value.x() == 999999)
        value.setX(stored.x());
    if (value.y() == 999999)
        value.setY(stored.y());
    pack->setPropertyValue(name, value);
}

void CAnalyzeItemPropertyDock::SlotCheckboxChanged(QPoint address, bool checked)
{
    QString name;
    CDataPropertyPack* pack = nullptr;
    if (resolveAddress(address, &name, &pack))
        pack->setPropertyValue(name, checked);
}

// A button carries no value, so the pack itself is asked to modify the property.
void CAnalyzeItemPropertyDock::SlotButtonPressed(QPoint address)
{
    QString name;
    CDataPropertyPack* pack = nullptr;
    if (resolveAddress(address, &name, &pack))
        pack->modifyProperty(name);
}

// Brings one row up to date after a single parameter of its property changed. "IsVisible" only
// shows or hides the row, by the same rule as buildPropertyTree; any other key reloads the editor
// from the property.
void CAnalyzeItemPropertyDock::refreshRow(QTreeWidget* tree, QTreeWidgetItem* row, const CDataProperty& property,
                                          const QString& key)
{
    if (key == "IsVisible")
    {
        row->setHidden(!property.getParameterBool("IsVisible", true));
        return;
    }
    auto* editor = qobject_cast<CCustomDataWidget*>(tree->itemWidget(row, 0));
    if (!editor)
        return;
    // Showing the stored value must not send it back as an edit.
    const QSignalBlocker blocker(editor);
    editor->updateProperty(property);
}

// The name's position in the list is also the row's position, which is why the index can be used
// on the row list unchecked. A property without a row gives -1 and is skipped.
void CAnalyzeItemPropertyDock::SlotAnalyzeItemPropertyParameterChanged(qint64 itemId, QString name, QString key)
{
    if (m_bIsUpdating || itemId != m_nAnalyzeItemId)
        return;
    const int index = m_sAnalyzeItemPropertyNameList.indexOf(name);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (index < 0 || !item)
        return;
    refreshRow(ui->m_pItemTree, m_pAnalyzeItemTreeItemList.at(index), item->getDataPropertyCopy(name), key);
}

// Only the current source has rows in the tree, so changes to the item's other sources are
// dropped; their values are read when they are selected.
void CAnalyzeItemPropertyDock::SlotDataSourcePropertyParameterChanged(qint64 itemId, qint64 sourceIndex, QString name,
                                                                      QString key)
{
    if (m_bIsUpdating || itemId != m_nAnalyzeItemId || sourceIndex != m_nDataSourceIndex)
        return;
    const int index = m_sDataSourcePropertyNameList.indexOf(name);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (index < 0 || !item || sourceIndex < 0 || sourceIndex >= item->getDataSourceCount())
        return;
    refreshRow(ui->m_pDataTree, m_pDataSourceTreeItemList.at(index),
               item->getDataSource(sourceIndex).getDataPropertyCopy(name), key);
}

// A filter change goes one of two ways. Visibility, name and colour belong to the table and can
// concern any row; every other property matters only if the filter belongs to the current source,
// whose tree row is then refreshed.
void CAnalyzeItemPropertyDock::SlotFilterPropertyParameterChanged(qint64 filterId, QString name, QString key)
{
    if (m_bIsUpdating)
        return;
    const CDataFilter* filter = DataFilterManager()->getDataFilter(filterId);
    if (name == "IsVisible" || name == "Name" || name == "Color")
    {
        // Only the table's cells follow; the data sources follow the filter by themselves.
        const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
        if (!filter || !item)
            return;
        const bool visible = filter->getPropertyValueBool("IsVisible", true);
        const QString filterName = filter->getName();
        // Setting the cells fires itemChanged, and without the flag the new text would be handled
        // as a rename by the user.
        m_bIsUpdating = true;
        // The item and the table can differ in length until the table is rebuilt, so only rows
        // present in both are touched.
        const qint64 rows = qMin<qint64>(item->getDataSourceCount(), ui->m_pDataSourceTable->rowCount());
        for (qint64 i = 0; i < rows; ++i)
        {
            // The loop goes on after a match, because several sources may use the same filter.
            if (item->getDataSourceFilterId(i) != filterId)
                continue;
            // The colour cell shows the source's colour, the one its curve is drawn in.
            if (QTableWidgetItem* cell = ui->m_pDataSourceTable->item(int(i), 0))
                cell->setBackground(item->getDataSourcePointer(i)->getPropertyValueColor("Color", QColor(Qt::black)));
            if (QTableWidgetItem* cell = ui->m_pDataSourceTable->item(int(i), 1))
                cell->setIcon(QIcon(visible ? ":/Icons/visible.png" : ":/Icons/novisible.ico"));
            if (QTableWidgetItem* cell = ui->m_pDataSourceTable->item(int(i), 2))
                cell->setText(filterName);
        }
        m_bIsUpdating = false;
        return;
    }
    if (filterId != currentSourceFilterId())
        return;
    const int index = m_sDataFilterPropertyNameList.indexOf(name);
    if (index < 0 || !filter)
        return;
    refreshRow(ui->m_pDataTree, m_pDataFilterTreeItemList.at(index), filter->getDataPropertyCopy(name), key);
}

void CAnalyzeItemPropertyDock::SlotAnalyzeItemDeleted(qint64 itemId)
{
    if (itemId != m_nAnalyzeItemId)
        return;
    // The id is cleared first so that the two tree updates at the end find no item and leave their
    // trees and lists empty. The table and buttons hidden here are shown again by updateData when
    // the next item is activated.
    m_nAnalyzeItemId = -1;
    ui->m_pDataSourceTable->hide();
    ui->m_pAddDataB->hide();
    ui->m_pRemoveDataB->hide();
    closeForRemovedObject();
    updateDataSourceTree();
    updateAnalyzeItemTree();
}

// Clears the id for the same reason as hideDock, so the closed item can be opened again.
void CAnalyzeItemPropertyDock::on_m_pCloseB_clicked()
{
    m_nAnalyzeItemId = -1;
    hide();
}

// A change of the dock's features closes it just as the close button does, and the item has to be
// activated again to show it.
void CAnalyzeItemPropertyDock::on_CAnalyzeItemPropertyDock_featuresChanged(QDockWidget::DockWidgetFeatures)
{
    m_nAnalyzeItemId = -1;
    hide();
}

void CAnalyzeItemPropertyDock::on_CAnalyzeItemPropertyDock_visibilityChanged(bool)
{
}

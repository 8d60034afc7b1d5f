/*
 * Offers ids as checkable rows and keeps the picks of each group in m_nSelectedDataIdList. The
 * picks are the truth and the check marks only mirror them: a click changes the picks, then
 * updateDataTreeSelection() redraws the rows. Redrawing fires itemChanged again, so m_bIsUpdating
 * is set around it and the slot ignores those signals. Ids have to be offered before they are
 * picked, because setSelectedDataIdList() compares the picks with the offer. OK steps through the
 * groups and accepts at the last one.
 */
#include "analysis/dialogs/CDataSourceDialog.h"
#include "ui_CDataSourceDialog.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CDataSource.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "framework/IPrompt.h"

CDataSourceDialog::CDataSourceDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CDataSourceDialog)
{
    // setupUi() also connects the on_<widget>_<signal> slots by name, so renaming a slot or a
    // widget breaks the connection without a compile error. It has to run before Initialize(),
    // which clears the tree widget.
    ui->setupUi(this);
    Initialize();
}

CDataSourceDialog::~CDataSourceDialog()
{
    delete ui;
}

void CDataSourceDialog::Initialize()
{
    m_bIsUpdating = false;
    m_sTitle.clear();
    m_nGroupIndex = 0;
    m_nDataIdList.clear();
    m_sDataNameList.clear();
    m_dataIconList.clear();
    m_nHiddenDataIdList.clear();
    m_sGroupNameList.clear();
    m_nSelectedDataIdList.clear();
    // Creates the one empty group that updateDataTree() needs below, since the redraw reads the
    // current group with at().
    setGroupCount(1);
    m_bIsOrderedSelection = true;
    m_sSelectionNameList.clear();
    m_nMinimumCount = 1;
    m_nMaximumCount = -1;
    m_bIsUpdating = true;
    updateDataTree();
    m_bIsUpdating = false;
}

void CDataSourceDialog::initializeDataFilterTree(long long filterId, bool numberOnly)
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(filterId);
    // An unknown filter leaves the earlier offer in place.
    if (!filter)
        return;
    m_nDataIdList = numberOnly ? filter->getNumberDataIdList() : filter->getDataIdList();
    m_sDataNameList.clear();
    m_dataIconList.clear();
    for (qint64 id : qAsConst(m_nDataIdList))
    {
        m_sDataNameList.append(filter->getDataIdName(id));
        m_dataIconList.append(filter->getDataIdIcon(id));
    }
    // The old flag is restored instead of being cleared, so a call made during an outer update
    // does not end that update's protection.
    const bool updating = m_bIsUpdating;
    m_bIsUpdating = true;
    updateDataTree();
    m_bIsUpdating = updating;
}

void CDataSourceDialog::initializeTree(QVector<long long> ids, QStringList names, QVector<QIcon> icons,
                                       QStringList selectionNames, QPoint countRange, QVector<long long> checkedIds)
{
    // The three lists run parallel: entry i of each describes the same id.
    m_nDataIdList = ids;
    m_sDataNameList = names;
    m_dataIconList = icons;
    const bool updating = m_bIsUpdating;
    m_bIsUpdating = true;
    updateDataTree();
    m_bIsUpdating = updating;
    // Leaves group 0 as the only group and makes it current, which lets the picks below show at
    // once.
    setGroupCount(1);
    m_nMinimumCount = countRange.x();
    m_nMaximumCount = countRange.y();
    m_sSelectionNameList = selectionNames;
    m_bIsOrderedSelection = true;
    // Comes after the ids, the position names and the count range, because the trimming of the
    // picks and the title both depend on them.
    setSelectedDataIdList(checkedIds, 0);
    ui->m_pUndoB->setVisible(m_bIsOrderedSelection || m_nSelectedDataIdList.size() > 1);
    ui->m_pUndoB->setVisible(false);
}

// Offers no ids itself, so the tree has to be filled first; otherwise every pick is dropped as not
// offered. Only group 0 receives the ids.
void CDataSourceDialog::selectAnalyzeItemData(long long itemId, QVector<long long> checkedIds)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (!item)
    {
        reject();
        return;
    }
    setGroupCount(item->getDataGroupCount());
    m_sSelectionNameList = item->getDataSelectionNameList();
    m_nMinimumCount = item->getDataSelectionCountRange().x();
    m_nMaximumCount = item->getDataSelectionCountRange().y();
    m_bIsOrderedSelection = true;
    setSelectedDataIdList(checkedIds, 0);
    ui->m_pUndoB->setVisible(m_bIsOrderedSelection || m_nSelectedDataIdList.size() > 1);
}

void CDataSourceDialog::selectDataSourceData(const CDataSource& source)
{
    selectAnalyzeItemData(source.getAnalyzeItemId(), source.getDataIdList(0));
}

void CDataSourceDialog::addFilterData(QVector<long long> hiddenIds)
{
    // Switched before the rebuild, so that the new rows carry no position suffix and the title is
    // left alone.
    m_bIsOrderedSelection = false;
    // Hiding an id only removes its row; a pick of it stays in the list.
    m_nHiddenDataIdList = hiddenIds;
    updateDataTree();
    ui->m_pUndoB->setVisible(m_bIsOrderedSelection);
}

void CDataSourceDialog::setGroupCount(long long count)
{
    count = qMax(1LL, count);
    while (m_nSelectedDataIdList.size() < count)
        m_nSelectedDataIdList.append(QVector<qint64>());
    while (m_nSelectedDataIdList.size() > count)
        m_nSelectedDataIdList.removeLast();
    // Keeps the current index valid after shrinking: index 2 with one group left becomes min(2, 0)
    // = 0.
    m_nGroupIndex = qMin<qint64>(m_nGroupIndex, m_nSelectedDataIdList.size() - 1);
}

void CDataSourceDialog::setGroupIndex(long long index)
{
    // An index outside the groups is ignored, because other methods use m_nGroupIndex without
    // checking it.
    if (index < 0 || index >= m_nSelectedDataIdList.size())
        return;
    m_nGroupIndex = index;
    if (m_sTitle.isEmpty())
        m_sTitle = windowTitle();
    const QString group = index < m_sGroupNameList.size() ? m_sGroupNameList.at(int(index)) : QString::number(index + 1);
    setWindowTitle(QStringLiteral("%1 %2").arg(m_sTitle, group));
    updateDataTree();
}

void CDataSourceDialog::setSelectedDataIdList(const QVector<long long>& ids, long long group)
{
    if (group < 0 || group >= m_nSelectedDataIdList.size())
        return;
    QVector<qint64> picks = ids;
    // Only the tail is trimmed, so the remaining picks keep their positions. With 5 and 7 offered,
    // the ids 5, 9, 7, 9 become 5, 9, 7.
    while (!picks.isEmpty() && !m_nDataIdList.contains(picks.last()))
        picks.removeLast();
    m_nSelectedDataIdList[int(group)] = picks;
    // The rows show the current group only, so a change to another group needs no redraw.
    if (group == m_nGroupIndex)
        updateDataTreeSelection();
}

void CDataSourceDialog::updateDataTree()
{
    const bool updating = m_bIsUpdating;
    m_bIsUpdating = true;
    ui->m_pDataTree->clear();
    // Clearing the tree deleted the rows, so the stored pointers have to go with them.
    m_pTreeItemList.clear();
    m_nTreeItemIdList.clear();
    for (int i = 0; i < m_nDataIdList.size(); ++i)
    {
        const qint64 id = m_nDataIdList.at(i);
        // Hidden ids make row numbers differ from offer indexes: with 4, 5, 6 offered and 5
        // hidden, row 1 is id 6. m_nTreeItemIdList holds the id of each row for that reason.
        if (m_nHiddenDataIdList.contains(id))
            continue;
        auto* row = new QTreeWidgetItem(ui->m_pDataTree);
        row->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        row->setIcon(0, m_dataIconList.value(i));
        const QString name = m_sDataNameList.value(i);
        row->setText(0, name);
        // The status tip keeps the plain name, from which the label is rebuilt when its position
        // suffix changes.
        row->setStatusTip(0, name);
        m_pTreeItemList.append(row);
        m_nTreeItemIdList.append(id);
    }
    updateDataTreeSelection();
    m_bIsUpdating = updating;
}

QString CDataSourceDialog::positionName(qint64 position) const
{
    // With the names "A" and "B", position 1 gives "B" and position 2 gives "3".
    return position < m_sSelectionNameList.size() ? m_sSelectionNameList.at(int(position))
                                                   : QString::number(position + 1);
}

void CDataSourceDialog::updateDataTreeSelection()
{
    const bool updating = m_bIsUpdating;
    m_bIsUpdating = true;
    const QVector<qint64>& picks = m_nSelectedDataIdList.at(int(m_nGroupIndex));
    for (int r = 0; r < m_pTreeItemList.size(); ++r)
    {
        QTreeWidgetItem* row = m_pTreeItemList.at(r);
        const qint64 id = m_nTreeItemIdList.at(r);
        const int first = picks.indexOf(id);
        row->setCheckState(0, first != -1 ? Qt::Checked : Qt::Unchecked);
        if (first == -1 || !m_bIsOrderedSelection)
        {
            row->setText(0, row->statusTip(0));
            continue;
        }
        // An id can stand at several positions: picks 7, 9, 7 without position names label the row
        // of 7 with "(1,3)".
        QStringList names;
        for (int p = first; p < picks.size(); ++p)
            if (picks.at(p) == id)
                names.append(positionName(p));
        row->setText(0, QStringLiteral("%1 (%2)").arg(row->statusTip(0), names.join(',')));
    }
    if (m_bIsOrderedSelection)
    {
        const qint64 n = picks.size();
        // The number of picks is also the index of the next position: after one pick it is
        // position 1, the second name. At the maximum nothing more is due and the suffix is empty.
        const QString suffix = n == m_nMaximumCount ? QString() : QStringLiteral(" - %1").arg(positionName(n));
        setWindowTitle(m_sTitle + suffix);
    }
    m_bIsUpdating = updating;
}

Qt::CheckState CDataSourceDialog::getDataItemCheckState(QTreeWidgetItem* item) const
{
    const int row = m_pTreeItemList.indexOf(item);
    return row >= 0 && m_nSelectedDataIdList.at(int(m_nGroupIndex)).contains(m_nTreeItemIdList.at(row))
               ? Qt::Checked
               : Qt::Unchecked;
}

void CDataSourceDialog::updateItemCheckState(QTreeWidgetItem* item, Qt::CheckState state)
{
    const int row = m_pTreeItemList.indexOf(item);
    if (!item || row < 0)
        return;
    QVector<qint64>& picks = m_nSelectedDataIdList[int(m_nGroupIndex)];
    // At the limit only checking is refused; unchecking still works.
    if (m_nMaximumCount > 0 && state == Qt::Checked && picks.size() >= m_nMaximumCount)
        return;
    const bool updating = m_bIsUpdating;
    m_bIsUpdating = true;
    item->setCheckState(0, state);
    m_bIsUpdating = updating;
    const qint64 id = m_nTreeItemIdList.at(row);
    // The contains() test keeps an id from being added twice here; repeated ids come only from
    // setSelectedDataIdList().
    if (state == Qt::Checked && !picks.contains(id))
        picks.append(id);
    else if (state == Qt::Unchecked && picks.contains(id))
        picks.removeAt(picks.indexOf(id));
}

bool CDataSourceDialog::isPassFilter(QTreeWidgetItem* item) const
{
    const QString text = ui->m_pFilterE->text();
    // Compares with the label as shown, position suffix included.
    return text.isEmpty() || (item && item->text(0).contains(text, Qt::CaseInsensitive));
}

void CDataSourceDialog::setTitle(const QString& title)
{
    m_sTitle = title;
    setWindowTitle(title);
}

void CDataSourceDialog::setOrderedSelection(bool ordered)
{
    // Only stores the mode; labels and title follow at the next redraw.
    m_bIsOrderedSelection = ordered;
}

QVector<long long> CDataSourceDialog::getSelectedDataIdList(long long group) const
{
    return group >= 0 && group < m_nSelectedDataIdList.size() ? m_nSelectedDataIdList.at(int(group))
                                                               : QVector<qint64>();
}

void CDataSourceDialog::on_m_pDataTree_itemChanged(QTreeWidgetItem* item, int column)
{
    Q_UNUSED(column);
    const int row = m_pTreeItemList.indexOf(item);
    if (!item || m_bIsUpdating || row < 0)
        return;
    QVector<qint64>& picks = m_nSelectedDataIdList[int(m_nGroupIndex)];
    const qint64 count = picks.size();
    // Read before the single-pick case empties the list. With a maximum of 1 and pick 4, clicking
    // 9 leaves 9, while clicking 4 again leaves nothing.
    const bool found = picks.contains(m_nTreeItemIdList.at(row));
    // A single pick: checking a row replaces the previous one.
    if (m_nMaximumCount == 1)
        picks.clear();
    // The new state comes from the picks, not from the row's check mark.
    Qt::CheckState state = found ? Qt::Unchecked : Qt::Checked;
    // With a maximum of 3 and three picks, a fourth row falls back to unchecked, while clicking a
    // picked row still removes it.
    if (count >= m_nMaximumCount && m_nMaximumCount != -1 && m_nMaximumCount != 1)
        state = Qt::Unchecked;
    m_bIsUpdating = true;
    updateItemCheckState(item, state);
    // Redraws all rows, because removing one pick moves the positions of those after it.
    updateDataTreeSelection();
    m_bIsUpdating = false;
}

void CDataSourceDialog::on_m_pUndoB_clicked()
{
    QVector<qint64>& picks = m_nSelectedDataIdList[int(m_nGroupIndex)];
    // Undo in an empty group returns to the previous group with its picks intact; the next click
    // takes back the last of them.
    if (picks.isEmpty() && m_nGroupIndex > 0)
    {
        setGroupIndex(m_nGroupIndex - 1);
    }
    else if (!picks.isEmpty() && m_bIsOrderedSelection)
    {
        picks.removeLast();
        updateDataTreeSelection();
    }
}

void CDataSourceDialog::on_m_pOKB_clicked()
{
    // The minimum applies to the current group; earlier groups passed this test when OK left them.
    if (m_nSelectedDataIdList.at(int(m_nGroupIndex)).size() < m_nMinimumCount)
    {
        Prompt().message(this, PromptCritical, "No Selection", "Not enough data was selected", PromptButton::Ok);
        return;
    }
    // With two groups, the first OK moves from index 0 to 1 and the second accepts.
    if (m_nGroupIndex + 1 < m_nSelectedDataIdList.size())
        setGroupIndex(m_nGroupIndex + 1);
    else
        accept();
}

void CDataSourceDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CDataSourceDialog::on_m_pFilterE_textChanged(const QString& text)
{
    Q_UNUSED(text);
    // Filtering hides rows without touching the picks, so a hidden row stays picked.
    for (QTreeWidgetItem* row : qAsConst(m_pTreeItemList))
        row->setHidden(!isPassFilter(row));
}

/*
 * Edits a copy of a filter's ranges in two parallel lists, ids and ranges, where entry i of both
 * belongs to table row i. Add and Remove change both lists and rebuild the table from them. Typed
 * limits stay in the cells until OK checks them and writes them to the range list, so the lists
 * hold the final values only after acceptance.
 */
#include "analysis/dialogs/CRangeFilterDialog.h"
#include "ui_CRangeFilterDialog.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "framework/IPrompt.h"
#include "ui/widgets/FiniteNumber.h"

#include <QSet>

#include <algorithm>

CRangeFilterDialog::CRangeFilterDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CRangeFilterDialog)
{
    ui->setupUi(this);
}

CRangeFilterDialog::~CRangeFilterDialog()
{
    delete ui;
}

void CRangeFilterDialog::setDataFilterId(int id)
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(id);
    if (!filter)
    {
        reject();
        return;
    }
    m_nDataFilterId = id;
    // Both lists are replaced together and in the same order, which keeps row, id and range
    // aligned.
    m_nDataIdList = filter->getRangeFilterDataIdList();
    m_rangeList.clear();
    for (qint64 dataId : qAsConst(m_nDataIdList))
        m_rangeList.append(filter->getRangeFilter(dataId));
    updateRangeTable();
}

void CRangeFilterDialog::updateRangeTable()
{
    // Looked up again by id on each rebuild, because the filter may be gone by then; its rows then
    // show no name or icon.
    const CDataFilter* filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    // The rows have to exist first, since setItem() does not create them.
    ui->m_pRangeTable->setRowCount(m_nDataIdList.size());
    for (int row = 0; row < m_nDataIdList.size(); ++row)
    {
        const qint64 dataId = m_nDataIdList.at(row);
        auto* name = new QTableWidgetItem(filter ? filter->getDataIdIcon(dataId) : QIcon(),
                                          filter ? filter->getDataIdName(dataId) : QString());
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        ui->m_pRangeTable->setItem(row, 0, name);
        // A missing range shows as minimum 1 and maximum 0, which OK refuses until it is edited.
        const QPointF range = m_rangeList.value(row, QPointF(1, 0));
        for (int column : {1, 2})
        {
            auto* cell = new QTableWidgetItem(QString::number(column == 1 ? range.x() : range.y(), 'g', 6));
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
            ui->m_pRangeTable->setItem(row, column, cell);
        }
    }
}

void CRangeFilterDialog::on_m_pAddB_clicked()
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    if (!filter)
        return;
    const QVector<qint64> ids = filter->getNumberDataIdList();
    QStringList names;
    QVector<QIcon> icons;
    for (qint64 id : ids)
    {
        names.append(filter->getDataIdName(id));
        icons.append(filter->getDataIdIcon(id));
    }
    CDataSourceDialog dialog(nullptr);
    // The ids already in the table start out picked. A minimum of 0 lets the user confirm with
    // nothing picked, and -1 sets no upper limit.
    dialog.initializeTree(ids, names, icons, QStringList(), QPoint(0, -1), m_nDataIdList);
    // Has to follow initializeTree(), which switches to ordered selection and sets a title of its
    // own.
    dialog.setOrderedSelection(false);
    dialog.setWindowTitle("Add Range-Filter Parameter(s)");
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The modal loop may have removed the filter.
    filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    if (!filter)
        return;
    // Adds only: with 3 and 5 listed and 5 and 8 picked, the result is 3, 5, 8. Unchecking an id
    // here does not remove it, and ids already listed keep their range.
    for (qint64 id : dialog.getSelectedDataIdList(0))
        if (!m_nDataIdList.contains(id))
        {
            m_nDataIdList.append(id);
            m_rangeList.append(filter->getSampleDataRange(id, true));
        }
    updateRangeTable();
}

void CRangeFilterDialog::on_m_pRemoveB_clicked()
{
    const QList<QTableWidgetItem*> selected = ui->m_pRangeTable->selectedItems();
    if (selected.isEmpty())
        return;
    // Selecting several cells of one row yields that row several times; the set reduces it to one.
    QSet<int> rowSet;
    for (const QTableWidgetItem* item : selected)
        rowSet.insert(item->row());
    QList<int> rows = rowSet.values();
    std::sort(rows.begin(), rows.end());
    // Goes from the highest row down, so a removal does not shift the rows still to be removed.
    // For rows 1 and 3, removing 1 first would move row 3 to index 2.
    for (int i = rows.size() - 1; i >= 0; --i)
        if (rows.at(i) >= 0 && rows.at(i) < m_nDataIdList.size())
        {
            m_nDataIdList.remove(rows.at(i));
            m_rangeList.remove(rows.at(i));
        }
    updateRangeTable();
}

void CRangeFilterDialog::on_m_pOKB_clicked()
{
    const auto cellText = [this](int row, int column) {
        const QTableWidgetItem* item = ui->m_pRangeTable->item(row, column);
        return item ? item->text() : QString();
    };
    for (int row = 0; row < m_nDataIdList.size(); ++row)
    {
        // Only finite numbers make a range: "inf" and "nan" are refused like words.
        double minimum = 0;
        double maximum = 0;
        // Equal limits are valid, so a range may be a single value.
        const bool valid = readFiniteNumber(cellText(row, 1), &minimum) == FiniteTextNumber &&
                           readFiniteNumber(cellText(row, 2), &maximum) == FiniteTextNumber && minimum <= maximum;
        if (!valid)
        {
            Prompt().message(this, PromptCritical, "Invalid Range",
                             QStringLiteral("%1: %2").arg(cellText(row, 0), "The entered range is not valid"),
                             PromptButton::Ok);
            // The dialog stays open at the first bad row. Rows before it are already stored, but
            // the next OK reads all cells again.
            return;
        }
        m_rangeList[row] = QPointF(minimum, maximum);
    }
    // Reached only when all rows are valid; an empty table is accepted too.
    accept();
}

void CRangeFilterDialog::on_m_pCancelB_clicked()
{
    reject();
}

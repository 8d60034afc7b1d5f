/*
 * Shows the samples of all data sources of a table item in one sortable table, a row per sample,
 * with a coloured bullet in column 0 and the values after it. Sorting moves rows, so m_LineList
 * keeps the cells by source and sample, and a row number is asked of a cell when it is needed.
 * Values, visibility and selection flow from the filters into the table; a selection made by the
 * user flows back to the filters under this item's id. m_bIsUpdating keeps the table's own changes
 * from being written back, and the id lets the table ignore the echo of its own selection.
 */
#include "analysis/widgets/CTableItemWidget.h"
#include "ui_CTableItemWidget.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/item/CTableItem.h"
#include "analysis/widgets/CNumberTableWidgetItem.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace
{
// Null when the id leads to an item of another class. The item is looked up on each use and not
// kept, so callers have to test the result each time.
CTableItem* tableItem(qint64 itemId)
{
    return dynamic_cast<CTableItem*>(AnalyzeItemManager()->getAnalyzeItem(itemId));
}
} // namespace

CTableItemWidget::CTableItemWidget(qint64 itemId, QWidget* parent)
    : CAnalyzeItemWidget(itemId, parent), ui(new Ui::CTableItemWidget)
{
    // Has to run first, as it creates m_pTable. There is no connect below for
    // on_m_pTable_itemSelectionChanged: its name has the form by which Qt's generated setup joins
    // slots to signals, so the table's object name and the method's name belong together.
    ui->setupUi(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui->m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->m_pTable->verticalHeader()->hide();
    // A selection looks the same whether or not the table has the focus.
    QPalette palette = ui->m_pTable->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, palette.brush(QPalette::Active, QPalette::Highlight));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     palette.brush(QPalette::Active, QPalette::HighlightedText));
    ui->m_pTable->setPalette(palette);
    connect(this, &QWidget::customContextMenuRequested, this, &CTableItemWidget::SlotCustomContextMenuRequested);
    connect(ui->m_pTable, &QWidget::customContextMenuRequested, this,
            &CTableItemWidget::SlotCustomContextMenuRequested);
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged, this,
            &CTableItemWidget::SlotAnalyzeItemPropertyParameterChanged);
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged, this,
            &CTableItemWidget::SlotDataSourcePropertyParameterChanged);
    connect(ui->m_pTable, &CTableWidget::SignalDoubleClicked, this, &CTableItemWidget::SlotDoubleClicked);
}

CTableItemWidget::~CTableItemWidget()
{
    delete ui;
}

QFont CTableItemWidget::itemFont() const
{
    const CTableItem* item = tableItem(m_nItemId);
    return item ? item->getPropertyParameterFont("Font", "Value", QFont()) : QFont();
}

bool CTableItemWidget::autoScroll() const
{
    const CTableItem* item = tableItem(m_nItemId);
    return item && item->getPropertyValueBool("AutoScrollToSelection", true);
}

// Plain on and off without counting: the first call with true ends the pause, even if an outer
// method had started it. That is why updateDataSourceLines switches updates on before it calls the
// selection method, which makes its own pause.
void CTableItemWidget::setUpdates(bool enabled)
{
    setUpdatesEnabled(enabled);
    ui->m_pTable->setUpdatesEnabled(enabled);
}

// Calling it again does not double the rows, because each source's old rows are cleared before the
// new ones are made.
void CTableItemWidget::initialize()
{
    const CTableItem* item = tableItem(m_nItemId);
    if (!item)
        return;
    ui->m_pTable->setFont(itemFont());
    for (qint64 i = 0; i < item->getDataSourceCount(); ++i)
        addDataSourceDisplay(i);
}

void CTableItemWidget::addDataSourceDisplay(qint64 index)
{
    if (index < 0)
        return;
    // Fills the list up to the index with empty slots: with one slot and index 3, three are
    // appended and the size becomes 4. A slot that exists already is rebuilt, not shifted.
    while (m_LineList.size() <= index)
        m_LineList.append(QVector<QVector<QTableWidgetItem*>>());
    updateColumnNames();
    updateDataSourceLines(index);
}

void CTableItemWidget::removeDataSourceDisplay(qint64 index)
{
    if (index < 0 || index >= m_LineList.size())
        return;
    // The rows go first, since the cells in the slot are the only way to find them. Dropping the
    // slot then moves later sources down by one, which keeps slot numbers equal to the source
    // indexes used for getDataFilter.
    clearDataSourceLines(index);
    m_LineList.remove(int(index));
    updateColumnNames();
    updateStatus();
}

void CTableItemWidget::updateDataSourceDisplay(qint64 index)
{
    if (index < 0 || index >= m_LineList.size())
        return;
    updateDataSourceLines(index);
    updateColumnNames();
}

void CTableItemWidget::updateDataSourceSampleCount(qint64 index, qint64 count)
{
    // The count is not needed: the source is rebuilt whole, and the number of rows is taken from
    // the filter.
    Q_UNUSED(count);
    updateDataSourceLines(index);
}

void CTableItemWidget::updateDataSourceData(qint64 index)
{
    updateDataSourceLines(index);
}

void CTableItemWidget::updateColumnNames()
{
    const CTableItem* item = tableItem(m_nItemId);
    if (!item)
        return;
    const qint64 n = item->getColumnCount();
    // One column more than the item has, for the bullets: 3 item columns give 4 table columns.
    // Without item columns the bullet column goes too.
    const int columns = n == 0 ? 0 : int(n + 1);
    // Has to happen before setColumnCount, which deletes the cells of the columns it drops and
    // would leave dangling pointers in the lines. When columns are added the lines stay short
    // until their source is rebuilt, so other methods check a line's size before they use a cell.
    if (columns < ui->m_pTable->columnCount())
        // A line never refers to a cell of a removed column.
        for (auto& lines : m_LineList)
            for (auto& line : lines)
                if (line.size() > columns)
                    line.resize(columns);
    ui->m_pTable->setColumnCount(columns);
    QStringList headers;
    if (columns > 0)
        headers.append(" ");
    for (qint64 c = 0; c < n; ++c)
        headers.append(item->getColumnName(c));
    ui->m_pTable->setHorizontalHeaderLabels(headers);
    ui->m_pTable->resizeColumnsToContents();
}

// Rebuilds the rows of one source from its filter. The columns are set first because their count
// decides how many cells a row gets; then the old rows are removed and new ones appended behind
// those of the other sources. Without an item, source or filter the slot simply stays empty.
void CTableItemWidget::updateDataSourceLines(qint64 index)
{
    if (index < 0 || index >= m_LineList.size())
        return;
    updateColumnNames();
    clearDataSourceLines(index);
    const CTableItem* item = tableItem(m_nItemId);
    const int format = item ? int(item->getPropertyValueInt("Format", 999999)) : 0;
    const char letter = format == 2 ? 'E' : format == 1 ? 'f' : 'G';
    const int digits = item ? int(item->getPropertyValueInt("Digits", 999999)) : 6;
    const CDataFilter* filter = getDataFilter(index);
    if (!item || index >= item->getDataSourceCount() || !filter)
        return;
    const CDataSource source = item->getDataSource(index);
    const QColor color = source.getPropertyValueColor("Color", QColor(Qt::white));
    const QVector<qint64> ids = source.getDataIdList(0);
    QTableWidget* table = ui->m_pTable;
    const int k = table->columnCount();
    const int s = int(filter->getSampleCount());

    // With sorting on, setting a cell in the sort column could move its row at once, and first + j
    // would then name the row of another sample.
    table->setSortingEnabled(false);
    const bool updating = m_bIsUpdating;
    // Changes to the rows can alter the table's selection; the flag keeps
    // on_m_pTable_itemSelectionChanged from writing such a change into the filters.
    m_bIsUpdating = true;
    setUpdates(false);
    // Read after the old rows are gone. With 5 rows of other sources and 3 samples, this source
    // fills rows 5 to 7.
    const int first = table->rowCount();
    table->setRowCount(first + s);
    for (int j = 0; j < s; ++j)
    {
        auto* bullet = new CNumberTableWidgetItem(QStringLiteral("\u25CF"));
        // The bullet keeps the filter's id in the role where the value cells keep their sort
        // value.
        bullet->setData(Qt::UserRole, filter->getId());
        bullet->setStatusTip(QString::number(filter->getId()));
        bullet->setForeground(QBrush(color));
        // Not selectable, so a row's selection has to be read from column 1 and not from here.
        bullet->setFlags(Qt::ItemIsEnabled);
        table->setItem(first + j, 0, bullet);
    }
    // Here c counts data columns, and its cells stand in table column c + 1. Each column is
    // fetched in one call for all samples, either as numbers or as texts, and the list of the
    // other kind stays empty.
    for (int c = 0; c + 1 < k; ++c)
    {
        const qint64 id = c < ids.size() ? ids.at(c) : 999999;
        const bool number = filter->isDataIdNumber(id);
        const QVector<double> values = number ? filter->getSampleData(id, QPoint(0, s - 1), false) : QVector<double>();
        const QStringList texts = number ? QStringList() : filter->getSampleStringData(id, QPoint(0, s - 1), false);
        for (int j = 0; j < s; ++j)
        {
            QString text = QStringLiteral("-");
            double sortValue = 999999;
            // A value of 999999, or a list shorter than the sample count, leaves the cell at "-"
            // with 999999 as its sort value. Text cells keep that sort value as well.
            const bool had = number && j < values.size() && values.at(j) != 999999;
            if (had)
            {
                const double x = values.at(j);
                // Whole numbers ignore the item's format and digits: with 'f' and 2 digits, 2.5
                // reads "2.50" but 3 reads "3". The status tip set below gives the value with up
                // to 17 digits.
                text = std::floor(x) == x ? QString::number(x, 'g', 6) : QString::number(x, letter, digits);
                sortValue = x;
            }
            else if (!number && j < texts.size())
            {
                text = texts.at(j);
            }
            auto* cell = new CNumberTableWidgetItem(text);
            cell->setData(Qt::UserRole, sortValue);
            cell->setStatusTip(QString::number(sortValue, 'g', 17));
            // A number that cannot be had, or may not stand, says why.
            if (number)
                cell->setNote(filter->getSampleNote(j, id), had);
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            table->setItem(first + j, c + 1, cell);
        }
    }
    QVector<qint64> visible;
    QVector<QVector<QTableWidgetItem*>>& lines = m_LineList[int(index)];
    // Must run while sorting is still off, as only then is sample i in row first + i. The slot was
    // emptied above, so line i ends up as the line of sample i.
    for (int i = 0; i < s; ++i)
    {
        QVector<QTableWidgetItem*> line;
        for (int c = 0; c < k; ++c)
            line.append(table->item(first + i, c));
        lines.append(line);
        const bool shown = filter->getIsSampleVisible(i);
        table->setRowHidden(first + i, !shown);
        if (shown)
            visible.append(i);
    }
    // Sorts at once. From here on a sample's row is known only through its cells.
    table->setSortingEnabled(true);
    table->setFont(itemFont());
    setUpdates(true);
    m_bIsUpdating = updating;
    // Takes up the selection the filter already has, for visible samples only. Select adds these
    // rows to those selected for other sources, and the sender -1 keeps the call from being
    // dropped as this table's own change.
    updateDataSourceSelectionWithFlags(index, visible, -1, QItemSelectionModel::Select);
    table->resizeColumnsToContents();
    updateStatus();
}

void CTableItemWidget::updateStatus()
{
    // Why the subjects of rows cannot be measured (a cut with no area), once per reason.
    QStringList notes;
    for (int index = 0; index < m_LineList.size(); ++index)
        if (const CDataFilter* filter = getDataFilter(index))
            for (qint64 sample = 0; sample < filter->getSampleCount(); ++sample) {
                const QString note = filter->getSampleSubjectNote(sample);
                if (!note.isEmpty() && !notes.contains(note))
                    notes.append(note);
            }
    // Notes stand one to a line in the order they were first met, over all sources; with none the
    // label is hidden and takes no room.
    ui->m_pStatusL->setText(notes.join(QLatin1Char('\n')));
    ui->m_pStatusL->setVisible(!notes.isEmpty());
}

void CTableItemWidget::clearDataSourceLines(qint64 index)
{
    if (index < 0 || index >= m_LineList.size())
        return;
    // Works on a copy because the slot is emptied first: while the rows are removed, m_LineList
    // must not hold cells that are already deleted.
    const QVector<QVector<QTableWidgetItem*>> lines = m_LineList.at(int(index));
    m_LineList[int(index)].clear();
    QTableWidget* table = ui->m_pTable;
    table->setSortingEnabled(false);
    QVector<int> rows;
    // An empty line has no cell to ask for its row, and a cell that is not in this table has no
    // row to remove.
    for (const auto& line : lines)
        if (!line.isEmpty() && line.first() && line.first()->tableWidget() == table)
            rows.append(line.first()->row());
    // Removes from the highest row down, so the numbers still to come stay valid. For rows 2 and
    // 5, removing 2 first would turn row 5 into row 4.
    std::sort(rows.begin(), rows.end());
    for (int r = rows.size() - 1; r >= 0; --r)
        table->removeRow(rows.at(r));
    table->setSortingEnabled(true);
}

// Joins neighbouring rows into blocks, so that many rows can be selected with few ranges: 7, 3, 4,
// 5 become 3 to 5 and 7 to 7. A row given twice falls into the same block. No rows, or a table
// without columns, give an empty selection.
QItemSelection CTableItemWidget::rowRanges(QVector<int> rows) const
{
    const QTableWidget* table = ui->m_pTable;
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int lastColumn = table->columnCount() - 1;
    for (int i = 0; i < rows.size() && lastColumn >= 0;)
    {
        int j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) <= rows.at(j) + 1)
            ++j;
        selection.select(table->model()->index(rows.at(i), 0), table->model()->index(rows.at(j), lastColumn));
        i = j + 1;
    }
    return selection;
}

// With ClearAndSelect an empty list clears the selection. Callers set m_bIsUpdating first, or the
// change would go back to the filters. Scrolling goes to the topmost of the rows, not to the first
// in the list.
void CTableItemWidget::selectRows(QVector<int> rows, QItemSelectionModel::SelectionFlags flags)
{
    QTableWidget* table = ui->m_pTable;
    table->selectionModel()->select(rowRanges(rows), flags);
    if (autoScroll() && !rows.isEmpty())
        table->scrollToItem(table->item(*std::min_element(rows.begin(), rows.end()), 0));
}

void CTableItemWidget::updateDataSourceSelection(qint64 index, qint64 sampleIndex, qint64 senderId)
{
    // A change sent under this item's id began in this table, which shows it already.
    if (senderId == m_nItemId || index < 0 || index >= m_LineList.size())
        return;
    const CDataFilter* filter = getDataFilter(index);
    const QVector<QVector<QTableWidgetItem*>>& lines = m_LineList.at(int(index));
    // The filter may count more samples than there are lines, or fewer, so only samples known to
    // both are touched.
    const qint64 e = filter ? qMin<qint64>(filter->getSampleCount(), lines.size()) : 0;
    if (!filter || e == 0 || sampleIndex >= e || sampleIndex < -1)
        return;
    m_bIsUpdating = true;
    setUpdates(false);
    // For -1 the selection is built anew from the filter's state.
    if (sampleIndex == -1)
    {
        QVector<int> rows;
        for (qint64 i = 0; i < e; ++i)
            if (filter->getIsSampleSelected(i) && !lines.at(int(i)).isEmpty() && lines.at(int(i)).first()->row() >= 0)
                rows.append(lines.at(int(i)).first()->row());
        selectRows(rows, QItemSelectionModel::ClearAndSelect);
    }
    else
    {
        // One sample changes only its own cells; the other selected rows stay as they are.
        const QVector<QTableWidgetItem*>& line = lines.at(int(sampleIndex));
        for (QTableWidgetItem* cell : line)
            cell->setSelected(filter->getIsSampleSelected(sampleIndex));
        if (autoScroll() && !line.isEmpty())
            ui->m_pTable->scrollToItem(line.first());
    }
    setUpdates(true);
    m_bIsUpdating = false;
}

void CTableItemWidget::updateDataSourceSelection(qint64 index, QVector<qint64> sampleIndices, qint64 senderId)
{
    updateDataSourceSelectionWithFlags(index, sampleIndices, senderId, QItemSelectionModel::ClearAndSelect);
}

// The flags decide whether the rows join the table's present selection (Select) or replace it
// whole (ClearAndSelect). Samples the filter does not hold as selected are skipped, so the list
// only says where to look.
void CTableItemWidget::updateDataSourceSelectionWithFlags(qint64 index, QVector<qint64> sampleIndices,
                                                          qint64 senderId, QItemSelectionModel::SelectionFlags flags)
{
    if (senderId == m_nItemId || index < 0 || index >= m_LineList.size())
        return;
    const CDataFilter* filter = getDataFilter(index);
    const QVector<QVector<QTableWidgetItem*>>& lines = m_LineList.at(int(index));
    const qint64 e = filter ? qMin<qint64>(filter->getSampleCount(), lines.size()) : 0;
    m_bIsUpdating = true;
    setUpdates(false);
    QVector<int> rows;
    // Without a filter e is 0, so the test against e fails for each sample before the filter would
    // be read. The order of these conditions matters.
    for (qint64 sample : sampleIndices)
        if (sample >= 0 && sample < e && filter->getIsSampleSelected(sample) && !lines.at(int(sample)).isEmpty() &&
            lines.at(int(sample)).first()->row() >= 0)
            rows.append(lines.at(int(sample)).first()->row());
    selectRows(rows, flags);
    setUpdates(true);
    m_bIsUpdating = false;
}

void CTableItemWidget::updateDataSourceVisibility(qint64 index, qint64 value)
{
    // For -1 the call is repeated with the number of each line the source has. With an index out
    // of range that list is empty and the other overload returns at once.
    if (value == -1)
    {
        QVector<qint64> all;
        for (int i = 0; index >= 0 && index < m_LineList.size() && i < m_LineList.at(int(index)).size(); ++i)
            all.append(i);
        updateDataSourceVisibility(index, all);
        return;
    }
    updateDataSourceVisibility(index, QVector<qint64>{value});
}

void CTableItemWidget::updateDataSourceVisibility(qint64 index, QVector<qint64> sampleIndices)
{
    if (index < 0 || index >= m_LineList.size())
        return;
    const CDataFilter* filter = getDataFilter(index);
    if (!filter || filter->getSampleCount() == 0)
        return;
    m_bIsUpdating = true;
    setUpdates(false);
    const QVector<QVector<QTableWidgetItem*>>& lines = m_LineList.at(int(index));
    QVector<int> hidden;
    for (qint64 sample : sampleIndices)
    {
        if (sample < 0 || sample >= lines.size() || lines.at(int(sample)).isEmpty())
            continue;
        // The row is asked of the cell because sorting may have moved it; a negative row means the
        // cell is not in the table.
        const int row = lines.at(int(sample)).first()->row();
        if (row < 0)
            continue;
        const bool shown = filter->getIsSampleVisible(sample);
        ui->m_pTable->setRowHidden(row, !shown);
        if (!shown)
            hidden.append(row);
    }
    // Hidden rows lose their highlight in the table only: m_bIsUpdating is set, so the filter's
    // own selection is left alone.
    if (!hidden.isEmpty())
        ui->m_pTable->selectionModel()->select(rowRanges(hidden), QItemSelectionModel::Deselect);
    setUpdates(true);
    m_bIsUpdating = false;
    updateStatus();
}

// Sends the user's selection to the filter of each source. A source without selected rows gets an
// empty list, so it also hears of a selection that has moved to another source's rows. The item's
// id goes along as the sender, by which the update methods recognise the echo.
void CTableItemWidget::on_m_pTable_itemSelectionChanged()
{
    if (m_bIsUpdating)
        return;
    for (int index = 0; index < m_LineList.size(); ++index)
    {
        CDataFilter* filter = getDataFilter(index);
        if (!filter)
            continue;
        QVector<qint64> selected;
        const QVector<QVector<QTableWidgetItem*>>& lines = m_LineList.at(index);
        // Tests column 1, as the bullet cannot be selected; a line with fewer than two cells
        // counts as not selected. What is collected are sample numbers, highest first, and not
        // rows, so the sort order has no effect.
        for (int sample = lines.size() - 1; sample >= 0; --sample)
            if (lines.at(sample).size() >= 2 && lines.at(sample).at(1)->isSelected())
                selected.append(sample);
        filter->setSampleIsSelected(selected, m_nItemId);
    }
}

void CTableItemWidget::SlotCustomContextMenuRequested(const QPoint& position)
{
    Q_UNUSED(position);
    const CTableItem* item = tableItem(m_nItemId);
    QMenu menu;
    QAction* copy = menu.addAction(QIcon(":/Icons/copy.png"), "Copy Text");
    QAction* resize = menu.addAction(QIcon(":/Icons/zoom_extent.png"), "Resize columns to contents");
    menu.addSeparator();
    QAction* only = menu.addAction(getAnalyzeCategoryIcon(0), "Show only selected");
    menu.addSeparator();
    bool anySelected = false;
    // Looks only for samples that are both selected and visible, the same list the action below
    // keeps.
    for (qint64 i = 0; item && i < item->getDataSourceCount(); ++i)
        if (const CDataFilter* filter = getDataFilter(i); filter && !filter->getSelectedVisibleSampleList().isEmpty())
            anySelected = true;
    only->setEnabled(anySelected);
    QAction* chosen = Prompt().menu(&menu, QCursor::pos());
    if (chosen == copy)
    {
        ui->m_pTable->copySelected();
    }
    else if (chosen == resize)
    {
        ui->m_pTable->resizeColumnsToContents();
    }
    else if (chosen == only && anySelected)
    {
        // Looks the item up afresh on each pass and does not use the pointer from before the menu,
        // so the loop ends if the item has gone in the meantime.
        for (qint64 i = 0; tableItem(m_nItemId) && i < tableItem(m_nItemId)->getDataSourceCount(); ++i)
        {
            CDataFilter* filter = getDataFilter(i);
            if (!filter)
                continue;
            // Read before the filter is changed, since both calls below act on the state it comes
            // from. A source with nothing to keep passes the list {-1}, a number no row's sample
            // has, and not an empty list.
            const QVector<qint64> kept = filter->getSelectedVisibleSampleList();
            filter->setSubSampleFilter(kept.isEmpty() ? QVector<qint64>{-1} : kept, false);
            // The sender is -1 and not this item's id, so this table does not skip the change as
            // its own.
            filter->setSampleIsSelected(-1, false, -1);
        }
    }
}

void CTableItemWidget::SlotAnalyzeItemPropertyParameterChanged(qint64 itemId, QString name, QString key)
{
    const CTableItem* item = tableItem(m_nItemId);
    if (itemId != m_nItemId || key != "Value" || !item)
        return;
    QTableWidget* table = ui->m_pTable;
    if (name.startsWith("Column"))
    {
        bool ok = false;
        // The number after "Column" counts the item's columns: "Column2" gives 2 and renames
        // header 3, because header 0 belongs to the bullets. A name without a number there changes
        // nothing.
        const int c = name.mid(6).toInt(&ok);
        if (ok && c >= 0 && c + 1 < table->horizontalHeader()->count() && table->horizontalHeaderItem(c + 1))
            table->horizontalHeaderItem(c + 1)->setText(item->getColumnName(c));
    }
    else if (name == "Font")
    {
        table->setFont(itemFont());
        table->horizontalHeader()->setFont(itemFont());
        table->resizeColumnsToContents();
    }
    else if (name == "BackgroundColor" || name == "ForegroundColor")
    {
        const bool background = name == "BackgroundColor";
        const QColor color = item->getPropertyValueColor(name, background ? QColor(Qt::white) : QColor(Qt::black));
        setUpdates(false);
        for (const auto& lines : qAsConst(m_LineList))
            for (const auto& line : lines)
                for (int c = background ? 0 : 1; c < line.size(); ++c)
                {
                    if (background)
                        line.at(c)->setData(Qt::BackgroundRole, color);
                    else
                        line.at(c)->setForeground(QBrush(color));
                }
        setUpdates(true);
    }
    else if (name == "Format" || name == "Digits")
    {
        // The texts are made when the rows are built, so a new format needs each source rebuilt.
        for (int i = 0; i < m_LineList.size(); ++i)
            updateDataSourceDisplay(i);
    }
}

void CTableItemWidget::SlotDataSourcePropertyParameterChanged(qint64 itemId, qint64 sourceIndex, QString name,
                                                              QString key)
{
    if (itemId != m_nItemId || sourceIndex < 0 || sourceIndex >= m_LineList.size() || key != "Value" ||
        name != "Color")
        return;
    const CTableItem* item = tableItem(m_nItemId);
    QColor color(Qt::black);
    if (item && sourceIndex < item->getDataSourceCount())
        color = item->getDataSourcePointer(sourceIndex)->getPropertyValueColor("Color", QColor(Qt::black));
    // Only the bullets carry the source's colour, so no rebuild is needed. The colour is black
    // when the item no longer lists the source.
    for (const auto& line : m_LineList.at(int(sourceIndex)))
        if (!line.isEmpty())
            line.first()->setForeground(QBrush(color));
}

void CTableItemWidget::SlotDoubleClicked()
{
    // Asks for the item through its base class, since activating it needs nothing of the table
    // item.
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId))
        item->activate();
}

/*
 * Lets the user pick rows of a table and hands them back as row numbers. The caller sets the
 * columns, then headlines and cells, then the selection, and runs the dialog; OK copies the
 * selected rows into m_nSelectedItems, which getSelectedItems returns. The static helpers wrap
 * this sequence for grid files: they read the block dimensions, list one row per block and turn
 * the chosen rows back into block indices counted from 0. They show the dialog through Prompt()
 * and treat any result but Accepted as no choice.
 */
#include "ui/dialogs/CListDialog.h"
#include "ui_CListDialog.h"

#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "framework/CPreferences.h"
#include "framework/IPrompt.h"

#include <QDir>
#include <QHeaderView>
#include <QItemSelection>

#include <algorithm>

// Starts as a one-column table with the filter hidden, so simple lists need neither setColumnCount
// nor enableFilter.
CListDialog::CListDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CListDialog)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    m_pUi->m_pTable->verticalHeader()->hide();
    m_pUi->m_pTable->setColumnCount(1);
    m_pUi->m_pTable->horizontalHeader()->show();
    m_pUi->m_pFilterE->hide();
}

CListDialog::~CListDialog()
{
    delete m_pUi;
}

void CListDialog::setHeadline(const QString& headline)
{
    m_pUi->m_pTable->setHorizontalHeaderLabels({headline});
}

void CListDialog::setHeadline(const QStringList& headlines)
{
    m_pUi->m_pTable->setHorizontalHeaderLabels(headlines);
}

// Must come before the cells and headlines of further columns are set, as the table has no place
// for them until the columns exist.
void CListDialog::setColumnCount(qint64 count)
{
    m_pUi->m_pTable->setColumnCount(int(count));
}

// Each call sets the row count from its own list, so lists for several columns should have equal
// length: a shorter later list cuts rows off the columns filled before. With a none row, 3 items
// give 4 rows and item k is reported as row k + 1.
void CListDialog::setItems(const QStringList& items, qint64 column, bool withNone)
{
    const int offset = withNone ? 1 : 0;
    m_pUi->m_pTable->setRowCount(items.size() + offset);
    auto put = [&](int row, const QString& text) {
        auto* cell = new QTableWidgetItem(text);
        Preferences()->updateFont(cell, false);
        m_pUi->m_pTable->setItem(row, int(column), cell);
    };
    if (withNone)
        put(0, "None");
    for (int k = 0; k < items.size(); ++k)
        put(k + offset, items.at(k));
}

// Sets the row count in the same way, but leaves the font of each cell as the caller made it.
void CListDialog::setItems(const QVector<QTableWidgetItem*>& items, qint64 column)
{
    m_pUi->m_pTable->setRowCount(items.size());
    for (int k = 0; k < items.size(); ++k)
        m_pUi->m_pTable->setItem(k, int(column), items.at(k));
}

// The case setting takes effect at the next change of the filter text; rows already hidden or
// shown are not checked again here.
void CListDialog::enableFilter(bool visible, bool caseSensitive)
{
    m_pUi->m_pFilterE->setVisible(visible);
    m_bCaseSensitive = caseSensitive;
}

void CListDialog::setIcon(const QIcon& icon, qint64 column)
{
    // A header cell exists only once a label was set, so setHeadline has to come before setIcon;
    // otherwise the icon is dropped.
    if (QTableWidgetItem* header = m_pUi->m_pTable->horizontalHeaderItem(int(column)))
        header->setIcon(icon);
}

void CListDialog::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    m_pUi->m_pTable->setSelectionMode(mode);
}

void CListDialog::setSelectedItems(const QVector<qint64>& rows)
{
    QTableWidget* table = m_pUi->m_pTable;
    table->clearSelection();
    // Without columns the last column index below would be -1.
    if (rows.isEmpty() || table->columnCount() == 0)
        return;
    // The rows are gathered as full-width ranges and given to the selection model directly, which
    // does not apply the view's selection mode. Rows outside the table are skipped.
    QItemSelection selection;
    for (qint64 row : rows)
        if (row >= 0 && row < table->rowCount())
            selection.select(table->model()->index(int(row), 0),
                             table->model()->index(int(row), table->columnCount() - 1));
    table->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void CListDialog::on_m_pOKB_clicked()
{
    m_nSelectedItems.clear();
    // The table reports cells, not rows: a row selected across 3 columns comes up three times and
    // is stored once.
    for (const QTableWidgetItem* cell : m_pUi->m_pTable->selectedItems())
        if (!m_nSelectedItems.contains(cell->row()))
            m_nSelectedItems.append(cell->row());
    accept();
}

// The stored rows are left alone, so callers check the dialog's result before they read them.
void CListDialog::on_m_pCancelB_clicked()
{
    reject();
}

// A row stays visible when at least one of its cells contains the text, and the column loop stops
// at the first match. Empty text shows all rows, and missing cells never match.
void CListDialog::on_m_pFilterE_textChanged(const QString& text)
{
    QTableWidget* table = m_pUi->m_pTable;
    const Qt::CaseSensitivity sensitivity = m_bCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int row = 0; row < table->rowCount(); ++row) {
        bool visible = text.isEmpty();
        for (int column = 0; column < table->columnCount() && !visible; ++column) {
            const QTableWidgetItem* cell = table->item(row, column);
            visible = cell && cell->data(Qt::DisplayRole).toString().contains(text, sensitivity);
        }
        table->setRowHidden(row, !visible);
    }
}

// A 33 x 17 x 1 block gives 2, and a single point of 1 x 1 x 1 gives 0.
qint64 CListDialog::getDim(const IVector3D& dimension)
{
    return (dimension.i != 1 ? 1 : 0) + (dimension.j != 1 ? 1 : 0) + (dimension.k != 1 ? 1 : 0);
}

qint64 CListDialog::selectGridFromFile(const QString& fileName, const IVector3D& dimension)
{
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(fileName);
    if (blocks.isEmpty())
        return -1;
    const bool any = dimension.i == 0 && dimension.j == 0 && dimension.k == 0;
    QStringList rows;
    QVector<qint64> blockOfRow;
    for (int n = 0; n < blocks.size(); ++n) {
        const IVector3D& d = blocks.at(n);
        if (!any && !(d.i == dimension.i && d.j == dimension.j && d.k == dimension.k))
            continue;
        rows.append(QString("%1 . %2 x %3 x %4").arg(n + 1).arg(d.i).arg(d.j).arg(d.k));
        // Rows and blocks differ once some blocks are filtered out: if only blocks 0 and 2 fit,
        // row 1 has to lead back to block 2.
        blockOfRow.append(n);
    }
    if (rows.isEmpty())
        return -1;
    // A single fitting block is returned without asking the user.
    if (rows.size() == 1)
        return blockOfRow.first();
    CListDialog dialog;
    dialog.setWindowTitle("Select Zone Grid");
    dialog.setHeadline(QString("Select Grid From File"));
    dialog.setItems(rows, 0, false);
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.enableFilter(false, false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return -1;
    const QVector<qint64> chosen = dialog.getSelectedItems();
    // OK with nothing selected gives an empty list, which counts as no choice.
    if (chosen.size() != 1 || chosen.first() < 0 || chosen.first() >= blockOfRow.size())
        return -1;
    return blockOfRow.at(int(chosen.first()));
}

QVector<qint64> CListDialog::importGridsFromFile(const QString& fileName, QWidget* parent)
{
    if (fileName.isEmpty())
        return {};
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(fileName);
    if (blocks.isEmpty()) {
        Prompt().message(parent, PromptCritical, tr("Grid File Error"), "The selected file is not valid grid file",
                         PromptButton::Ok, PromptButton::NoButton,
                         QString("%1: %2.").arg(QDir::toNativeSeparators(fileName),
                                                CPlot3DFile::fileProblem(fileName, CPlot3DFile::GridKind)));
        return {};
    }
    CListDialog dialog(parent);
    dialog.setWindowTitle("Import Grids");
    dialog.setHeadline(QString("Select grids to import"));
    dialog.setWindowIcon(QIcon(":/Icons/Import.png"));
    QStringList rows;
    // No block is left out here, so row n is block n and the chosen rows can be returned as block
    // indices without a map.
    QVector<qint64> all;
    for (int n = 0; n < blocks.size(); ++n) {
        const IVector3D& d = blocks.at(n);
        rows.append(QString("%1.\t%2 x %3 x %4").arg(n + 1).arg(d.i).arg(d.j).arg(d.k));
        all.append(n);
    }
    dialog.setItems(rows, 0, false);
    dialog.setSelectionMode(QAbstractItemView::ExtendedSelection);
    dialog.setSelectedItems(all);
    dialog.enableFilter(false, false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return {};
    QVector<qint64> chosen = dialog.getSelectedItems();
    // The table reports its selection in the order it was made; callers import blocks in file order.
    std::sort(chosen.begin(), chosen.end());
    // Each chosen block is compared with the first one: 33 x 17 x 1 beside 33 x 17 x 9 is refused
    // as 2 against 3. For an empty choice the loop does not run, and the empty list is returned.
    for (qint64 row : chosen) {
        if (getDim(blocks.at(int(row))) != getDim(blocks.at(int(chosen.first())))) {
            Prompt().message(parent, PromptCritical, "Dimensionality Mismatch",
                             "The dimensionality of the grids in the selected file is inconsistent.", PromptButton::Ok);
            return {};
        }
    }
    return chosen;
}

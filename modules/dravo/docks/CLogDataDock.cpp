/*
 * Fills a grid with the logged values of one item of the open simulation. The dock remembers the
 * item by id and getLogItem looks it up afresh for each use, so this class stores no item pointer
 * that a deletion could leave dangling. A double click turns a selectable into an id for openOn,
 * the refresh button has the item read its file before updateData rebuilds the grid, and a
 * deletion drops the id from the remembered selection.
 */
#include "modules/dravo/docks/CLogDataDock.h"

#include "ui_CLogDataDock.h"

#include "framework/CPreferences.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/module/DravoMasks.h"

#include <QTableWidgetItem>

CLogDataDock::CLogDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CLogDataDock)
{
    // Creates the widgets the next two calls work on and links the on_... slots to them by object
    // name, so a widget and its slot must be renamed together.
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CLogDataDock::~CLogDataDock()
{
    delete m_pUi;
}

void CLogDataDock::initializeData()
{
    forgetAllSelections();
    clearData();
}

CLogItem* CLogDataDock::getLogItem() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().isEmpty())
        return nullptr;
    return dynamic_cast<CLogItem*>(simulation->getItem(getSelection().first().itemId, -1));
}

void CLogDataDock::clearData()
{
    CLoadingGuard guard(this);
    m_pUi->m_pFileNameE->clear();
    m_pUi->m_pLogDataTable->setRowCount(0);
    m_pUi->m_pLogDataTable->setColumnCount(0);
    setEditTitle(tr("Log: Not Selected"));
    repaint();
}

void CLogDataDock::refreshTitle()
{
    const CLogItem* log = getLogItem();
    setEditTitle(log ? tr("Log: %1").arg(log->getLogName()) : tr("Log: Not Selected"));
}

void CLogDataDock::updateData()
{
    const CLogItem* log = getLogItem();
    if (!log) {
        clearData();
        return;
    }
    CLoadingGuard guard(this);
    refreshTitle();
    m_pUi->m_pFileNameE->setText(log->getFileName());
    const QStringList names = log->getLogVariableNameList();
    const QVector<QStringList> rows = log->getLogValueList();
    // The grid keeps a place for every row and column: a table too wide for the item's cell
    // limit shows the columns its rows reach.
    int columns = names.size();
    // The product is taken in 64 bits so that a large log cannot overflow int. With a limit of,
    // say, 1000 cells, 200 rows and 50 names, rows at most 8 values wide give min(8, 50) = 8 and
    // then min(8, 1000 / 200) = 5 columns. Without rows the product is 0, so the division is not
    // reached.
    if (qint64(rows.size()) * columns > CLogItem::MaxLogCells) {
        int widest = 0;
        for (const QStringList& row : rows)
            widest = qMax(widest, int(row.size()));
        columns = int(qMin<qint64>(qMin(widest, columns), CLogItem::MaxLogCells / rows.size()));
    }
    QTableWidget* table = m_pUi->m_pLogDataTable;
    // Dropping the old rows first deletes their cells, so a short new row cannot show values of
    // the log before it.
    table->setRowCount(0);
    table->setColumnCount(columns);
    table->setRowCount(rows.size());
    table->setHorizontalHeaderLabels(names.mid(0, columns));
    // A row shorter than the columns leaves its last cells empty; extra values are not shown.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < qMin(columns, int(rows.at(r).size())); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    table->resizeColumnsToContents();
    repaint();
}

void CLogDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    SDockObject object;
    if (selectable && dockObjectOf(selectable, &object))
        openOn(selectable->getSimulationId(), {object});
}

bool CLogDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    return itemObjectOf(selectable, DravoMask::LogFiles, object);
}

void CLogDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (selectables.size() == 1)
        SlotSelectableDoubleClicked(selectables.first());
}

void CLogDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || selectable->getMask() != DravoMask::LogFiles ||
        !findDravoSimulation(selectable->getSimulationId()))
        return;
    const qint64 itemId = selectable->getItemId();
    forgetObjects(selectable->getSimulationId(),
                  [itemId](const SDockObject& object) { return object.itemId == itemId; });
}

void CLogDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CLogDataDock::on_m_pRefreshB_clicked()
{
    CLogItem* log = getLogItem();
    if (!log)
        return;
    log->readLogFile();
    updateData();
}

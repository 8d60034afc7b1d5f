/*
 * Settles the grid issues of a simulation's items through one repeated refresh: updateIssueData
 * picks the first open issue, stores its file and item ids and fills the window, and an action
 * that goes through changes the items and calls it again. An item's grid status drives this walk:
 * 0 is a grid not found, 1 a dimension mismatch and -1 no issue. Between clicks the dialog keeps
 * ids rather than pointers and looks the items up again before use. setSimulationId has to come
 * first, because without a simulation the refresh finds no issue and accepts.
 */
#include "ui/dialogs/CIssuesDialog.h"
#include "ui_CIssuesDialog.h"

#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CListDialog.h"

#include <QDir>
#include <QFileInfo>

namespace
{
QString threeNumbers(const IVector3D& d)
{
    return QString("(%1 x %2 x %3)").arg(d.i).arg(d.j).arg(d.k);
}

// Blocks are counted from 0, and -1 stands for an item that names no block. Texts shown to the
// user add 1.
qint64 fileIndex(const CItem* item)
{
    return item->getParameterInt("Grid.FileIndex", -1);
}

// Why a file that is there gives no block, as the items that read it tell: structured items
// read PLOT3D files, whose layouts tell what does not fit.
QString unreadableReason(const QString& fileName, const CItem* item)
{
    // An access problem is the more basic cause, so it wins over anything that could be said about
    // the contents.
    const QString access = CGridIO::fileAccessProblem(fileName);
    if (!access.isEmpty())
        return access;
    if (!item || item->getGridType() == 1)
        return CPlot3DFile::fileProblem(fileName, CPlot3DFile::GridKind);
    return QStringLiteral("it is damaged, cut short or no grid file this program reads");
}

QString blockCount(qint64 count)
{
    return count == 1 ? QStringLiteral("1 block") : QStringLiteral("%1 blocks").arg(count);
}

// Gives an item the block of a file: its dimensions, description and a fresh registration.
void takeBlock(CItem* item, const IVector3D& d)
{
    item->setGridDimension(d);
    item->setDescription(threeNumbers(d));
    // With status -1 the item no longer counts as an issue in getIssuedFileList.
    item->setGridStatus(-1);
    item->registerGrid();
}
} // namespace

CIssuesDialog::CIssuesDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CIssuesDialog)
{
    m_pUi->setupUi(this);
    // Paths and item names are shown as they are, never as markup.
    for (QLabel* label :
         {m_pUi->m_pHeadlineT, m_pUi->m_pDetailFilePathE, m_pUi->m_pDetailDimensionE, m_pUi->m_pDetailFileDimensionE})
        label->setTextFormat(Qt::PlainText);
    // The check box and the details start in agreement, since afterwards only a click on the box
    // shows or hides the details.
    m_pUi->m_pDetailsCB->setChecked(false);
    m_pUi->m_pDetailsStackWidget->hide();
    m_pUi->m_pDiscardDisplayB->hide();
}

CIssuesDialog::~CIssuesDialog()
{
    delete m_pUi;
}

// Looks the simulation up anew on each call, so users of the result have to test it for null.
ISimulation* CIssuesDialog::simulation() const
{
    return m_nSimulationId < 0 ? nullptr : SimulationManager()->getSimulation(m_nSimulationId);
}

void CIssuesDialog::setSimulationId(qint64 simulationId, qint64 afterItemId)
{
    // Both ids must be set before the refresh, because walkedItems reads them. With an afterItemId
    // of 12, item 12 is left out and item 13 is the first that can count.
    m_nSimulationId = simulationId;
    m_nAfterItemId = afterItemId;
    updateIssueData();
}

void CIssuesDialog::enableDiscardDisplay()
{
    m_pUi->m_pDiscardDisplayB->show();
}

QVector<const CItem*> CIssuesDialog::walkedItems() const
{
    QVector<const CItem*> items;
    if (const ISimulation* s = simulation())
        for (qint64 id : s->getItemIdList(-1))
            if (id > m_nAfterItemId)
                if (const CItem* item = s->getItem(id, -1))
                    items.append(item);
    return items;
}

QStringList CIssuesDialog::getIssuedFileList(qint64 kind) const
{
    QStringList files;
    for (const CItem* item : walkedItems()) {
        if (item->getGridStatus() == -1 || (kind != -1 && item->getGridStatus() != kind))
            continue;
        // Items may share a file, so a name is added once, at the place of its first item. An
        // empty name is kept like the others and groups the items that name no file.
        const QString file = item->getGridAbsoluteFileName();
        if (!files.contains(file))
            files.append(file);
    }
    return files;
}

// The status is compared exactly, so a kind of -1 does not mean both kinds here, as it does in
// getIssuedFileList.
QVector<qint64> CIssuesDialog::getIssuedItemIdList(const QString& fileName, qint64 kind) const
{
    QVector<qint64> ids;
    for (const CItem* item : walkedItems())
        if (item->getGridStatus() == kind && item->getGridAbsoluteFileName() == fileName)
            ids.append(item->getId());
    return ids;
}

void CIssuesDialog::updateIssueData()
{
    const QStringList notFound = getIssuedFileList(0);
    // A simulation that cannot be found also ends here, since walkedItems is then empty and so are
    // both lists.
    if (notFound.isEmpty() && getIssuedFileList(1).isEmpty()) {
        accept();
        return;
    }
    const qint64 kind = notFound.isEmpty() ? 1 : 0;
    ISimulation* s = simulation();
    if (!s) {
        reject();
        return;
    }
    m_nIssueKind = kind;
    // The checks above found at least one file of this kind, so first() has an element to return.
    m_sGridFile = getIssuedFileList(kind).first();
    m_nItemIdList = getIssuedItemIdList(m_sGridFile, kind);
    // Deciding per item keeps just the first id of the group. With ids 4, 7 and 9 the next action
    // applies to 4, and once that is settled the refresh offers 7.
    if (m_bDecidePerItem && !m_nItemIdList.isEmpty())
        m_nItemIdList.resize(1);
    // Set whenever the group has one item, whether by itself or through per-item mode. The texts
    // and the details page below follow this pointer, not the mode.
    const CItem* single = nullptr;
    if (m_nItemIdList.size() == 1) {
        single = s->getItem(m_nItemIdList.first(), -1);
        if (!single) {
            reject();
            return;
        }
    }

    setWindowTitle(kind == 0 ? "Grid Not Found" : "Dimension Mismatch");
    setWindowIcon(QIcon(kind == 0 ? ":/Icons/cancel.png" : ":/Icons/warning.png"));
    const QString count = QString::number(m_nItemIdList.size());
    // A file that is there but gives no block is not missing: it cannot be read, and why is told.
    const QString unreadable = kind == 0 ? getUnreadableReason(m_sGridFile) : QString();
    if (kind == 0 && m_sGridFile.isEmpty())
        m_pUi->m_pHeadlineT->setText(
            single ? QString("%1 grid was not found: no grid file is named for it").arg(single->getFullName())
                   : QString("No grid file is named for %1 items.").arg(count));
    else if (kind == 0 && !unreadable.isEmpty())
        m_pUi->m_pHeadlineT->setText(
            single ? QString("%1 grid cannot be read: %2").arg(single->getFullName(), unreadable)
                   : QString("%1 cannot be read: %2. %3 items effected.").arg(m_sGridFile, unreadable, count));
    else if (kind == 0)
        m_pUi->m_pHeadlineT->setText(single ? QString("%1 grid was not found").arg(single->getFullName())
                                            : QString("%1 was not found. %2 items effected.").arg(m_sGridFile, count));
    else
        m_pUi->m_pHeadlineT->setText(
            single ? QString("%1 dimensions mismatch").arg(single->getFullName())
                   : QString("%1 has different dimensions for %2 items.").arg(m_sGridFile, count));
    m_pUi->m_pUpdateDimensionsB->setVisible(kind == 1);
    m_pUi->m_pUpdateDimensionsB->setText(single ? "Update dimensions" : "Update all dimensions");
    m_pUi->m_pDiscardB->setText(single ? "Discard item" : "Discard all items");
    m_pUi->m_pDecideB->setText(single ? "Let me decide for each file..." : "Let me decide for each item...");

    // Page 1 holds the labels for one item and page 0 the table for several. The update below must
    // fill the page chosen here.
    m_pUi->m_pDetailsStackWidget->setCurrentIndex(single ? 1 : 0);
    m_pUi->m_pDetailsTable->setColumnHidden(3, kind != 1);
    m_pUi->m_pDetailFileDimensionT->setVisible(kind == 1);
    m_pUi->m_pDetailFileDimensionE->setVisible(kind == 1);
    if (single)
        updateDetailInfo();
    else
        updateDetailTable();
    adjustSize();
}

QString CIssuesDialog::getUnreadableReason(const QString& fileName) const
{
    // A file that gives blocks can still belong to a not-found issue, when the item's block index
    // lies outside them; the plain "not found" text is then used.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName) || !CGridIO::getGridDimensionList(fileName).isEmpty())
        return QString();
    const QVector<qint64> ids = getIssuedItemIdList(fileName, 0);
    const ISimulation* s = simulation();
    // The group's first item stands for all of them when the expected file format is chosen.
    return unreadableReason(fileName, s && !ids.isEmpty() ? s->getItem(ids.first(), -1) : nullptr);
}

// For other grid types only i counts, as the number of points: (500, 1, 1) reads "(500 Points)".
QString CIssuesDialog::dimensionText(const CItem* item, const IVector3D& d)
{
    return item->getGridType() == 1 ? threeNumbers(d) : QString("(%1 Points)").arg(d.i);
}

IVector3D CIssuesDialog::fileDimension(const CItem* item, const QVector<IVector3D>& blocks)
{
    const qint64 index = fileIndex(item);
    // For a file of 3 blocks the indices 0 to 2 are valid. An index of -1, or an unreadable file
    // with its empty list, gives the zero dimension.
    return index >= 0 && index < blocks.size() ? blocks.at(int(index)) : IVector3D(0, 0, 0);
}

QVector<CItem*> CIssuesDialog::issuedItems() const
{
    QVector<CItem*> items;
    if (const ISimulation* s = simulation())
        for (qint64 id : m_nItemIdList)
            if (CItem* item = s->getItem(id, -1))
                items.append(item);
    return items;
}

void CIssuesDialog::updateDetailTable()
{
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(m_sGridFile);
    QTableWidget* table = m_pUi->m_pDetailsTable;
    // Room is made for every stored id, and the count is cut to the filled rows at the end, since
    // issuedItems leaves out ids whose items are gone.
    table->setRowCount(m_nItemIdList.size());
    int row = 0;
    for (const CItem* item : issuedItems()) {
        const QStringList texts{item->getFullName(), QString::number(fileIndex(item) + 1),
                                dimensionText(item, item->getGridDimension()),
                                dimensionText(item, fileDimension(item, blocks))};
        // The table owns the new cells and deletes those they replace, so a refill needs no
        // cleanup.
        for (int column = 0; column < texts.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(texts.at(column)));
        ++row;
    }
    table->setRowCount(row);
}

void CIssuesDialog::updateDetailInfo()
{
    const QVector<CItem*> items = issuedItems();
    if (items.isEmpty())
        return;
    const CItem* item = items.first();
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(m_sGridFile);
    m_pUi->m_pDetailFilePathE->setText(QString("%1 : %2").arg(m_sGridFile).arg(fileIndex(item) + 1));
    m_pUi->m_pDetailDimensionE->setText(dimensionText(item, item->getGridDimension()));
    m_pUi->m_pDetailFileDimensionE->setText(dimensionText(item, fileDimension(item, blocks)));
}

void CIssuesDialog::on_m_pDetailsCB_clicked(bool checked)
{
    m_pUi->m_pDetailsStackWidget->setVisible(checked);
    adjustSize();
}

// Takes the dimensions from the file for each item of the issue. An item whose block is not in the
// file becomes a not-found issue instead, so the refresh does not offer the same update again:
// with 2 blocks, index 1 takes the second block and index 2 gets status 0.
void CIssuesDialog::on_m_pUpdateDimensionsB_clicked()
{
    if (simulation()) {
        const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(m_sGridFile);
        for (CItem* item : issuedItems()) {
            const qint64 index = fileIndex(item);
            if (index < 0 || index >= blocks.size())
                item->setGridStatus(0);
            else
                takeBlock(item, blocks.at(int(index)));
        }
    }
    updateIssueData();
}

void CIssuesDialog::on_m_pBrowseB_clicked()
{
    if (!simulation()) {
        updateIssueData();
        return;
    }
    const QString file = CFileBrowser::getOpenFileName(nullptr, tr("Select grid file"), QString(),
                                                       tr("Grid Files (*.xyz *.x *.vrt);; All Files (*)"));
    if (file.isEmpty())
        return;
    // The file is read before any item changes, so a cancelled choice or an unusable file leaves
    // the issue as it was.
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(file);
    if (blocks.isEmpty()) {
        Prompt().message(nullptr, PromptCritical, "Invalid Grid File", "The selected file is not a valid grid file",
                         PromptButton::Ok, PromptButton::NoButton,
                         QString("%1: %2.").arg(QDir::toNativeSeparators(file),
                                                unreadableReason(file, issuedItems().value(0))));
        return;
    }
    qint64 chosen = -1;
    // One choice is enough, because in this mode m_nItemIdList holds a single id.
    if (m_bDecidePerItem) {
        chosen = CListDialog::selectGridFromFile(file, IVector3D(0, 0, 0));
        if (chosen == -1)
            return;
    }
    QStringList notTaken;
    for (CItem* item : issuedItems()) {
        // Type 2 items use the first block whatever index they store. Others take the chosen block
        // in per-item mode and otherwise keep their own index, so a whole group can move to
        // another file at once.
        qint64 index = item->getGridType() == 2 ? 0 : m_bDecidePerItem ? chosen : fileIndex(item);
        // An item that names no block takes the only block of a file.
        if (index < 0 && blocks.size() == 1)
            index = 0;
        // A refused item keeps its old file name and index and is a not-found issue from here on.
        // Index 4 with a file of 2 blocks is reported as block 5.
        if (index < 0 || index >= blocks.size()) {
            item->setGridStatus(0);
            notTaken << (index < 0 ? QString("%1 names no block, and the file holds %2: decide for each item "
                                             "to choose one")
                                         .arg(item->getFullName(), blockCount(blocks.size()))
                                   : QString("%1 uses block %2, and the file holds %3")
                                         .arg(item->getFullName(), QString::number(index + 1),
                                              blockCount(blocks.size())));
            continue;
        }
        // The file name and block index are stored before takeBlock registers the grid, so the
        // registration comes after the item points to its new source.
        item->setGridAbsoluteFileName(file);
        item->setParameter("Grid.FileIndex", index, -1LL);
        takeBlock(item, blocks.at(int(index)));
    }
    if (!notTaken.isEmpty())
        Prompt().message(nullptr, PromptWarning, "Grid File Not Taken",
                         QString("%1 was not taken for these items:\n%2")
                             .arg(QDir::toNativeSeparators(file), notTaken.join('\n')),
                         PromptButton::Ok);
    updateIssueData();
}

// Removed ids stay in m_nItemIdList until the refresh moves on to another issue, which is why the
// loop can walk the list while items disappear.
void CIssuesDialog::on_m_pDiscardB_clicked()
{
    // Each item is looked up just before its removal: removing one may take others with it.
    if (ISimulation* s = simulation())
        for (qint64 id : m_nItemIdList)
            if (const CItem* item = s->getItem(id, -1))
                s->removeItem(id, item->getInnerId());
    updateIssueData();
}

// Only the status is cleared: the items stay in the simulation with their file name, block index
// and dimensions unchanged.
void CIssuesDialog::on_m_pDiscardDisplayB_clicked()
{
    if (simulation())
        for (CItem* item : issuedItems())
            item->setGridStatus(-1);
    updateIssueData();
}

// The refresh builds the id list from the items again, so leaving per-item mode brings back the
// whole remaining group.
void CIssuesDialog::on_m_pDecideB_clicked()
{
    m_bDecidePerItem = !m_bDecidePerItem;
    updateIssueData();
}

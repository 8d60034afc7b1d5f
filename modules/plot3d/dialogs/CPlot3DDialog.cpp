/*
 * Lets the user pick a grid file with the blocks to load, an optional Q file and a number of
 * function files, and checks that they fit together. Each choice is held as a data pack with the
 * file's name, type, block dimensions and time codes; the tree only shows text made from these
 * packs. setData fills packs and tree, a single slot handles the buttons of all rows, and OK
 * accepts only when the packs agree with the grid. Function rows, their ids and their packs are
 * three parallel lists that must be changed together.
 */
#include "modules/plot3d/dialogs/CPlot3DDialog.h"

#include "data/grid/FileType.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/CSolutionIO.h"
#include "framework/IPrompt.h"
#include "modules/plot3d/model/CMisc.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CListDialog.h"
#include "ui/widgets/CCustomDataWidget.h"
#include "ui_CPlot3DDialog.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace
{
// The values serve as top-level row numbers in the tree, as indices into the name and filter
// arrays below, and as the x part of a row widget's id. A new order here needs the same order in
// all of them.
enum RowKind_e : qint64
{
    RowGrid = 0,
    RowQ = 1,
    RowFunction = 2
};

const char* const g_sKindNames[3] = {"Plot3D", "Q", "Function"};
const char* const g_sFilters[3] = {"Grid Files (*.x *.xyz *.xyzb);; All Files (*)", "Q Files (*.q);; All Files(*)",
                                   "Function Files (*.f);; All Files(*)"};
const char* const g_sDeleteIcon = ":/Icons/Delete.png";
const char* const g_sBrowseIcon = ":/Icons/Browse.png";
const char* const g_sAddIcon = ":/Icons/200-add.png";

qint64 fileType(const CDataPack& pack)
{
    return pack.getParameterInt("FileType", 0);
}

// A pack without the flag counts as valid, even an empty one, so callers test the file name as
// well.
bool isValid(const CDataPack& pack)
{
    return pack.getParameterBool("IsValid", true);
}

QString fileName(const CDataPack& pack)
{
    return pack.getParameterString("FileName", QString());
}

QVector<IVector3D> dimensions(const CDataPack& pack)
{
    return pack.getParameterIVector3DList("GridDimList", QVector<IVector3D>());
}

// Where a file's blocks differ from the grid file's: the block counts, or the first block of other nodes.
QString blockMismatch(const QVector<IVector3D>& blocks, const QVector<IVector3D>& grid, const QString& gridFile)
{
    // Unequal counts are reported first, which lets the loop below index both lists with the same
    // b.
    if (blocks.size() != grid.size())
        return QStringLiteral("it holds %1 blocks, the grid file %2 holds %3")
            .arg(blocks.size())
            .arg(gridFile)
            .arg(grid.size());
    // Blocks are counted from 1 in the message, so b = 0 is "block 1". The first arg() fills both
    // %1 marks and the second fills %2 to %4 in one pass, so a percent sign in a file name is left
    // as it is.
    for (int b = 0; b < blocks.size(); ++b)
        if (blocks.at(b) != grid.at(b))
            return QStringLiteral("its block %1 has %2 nodes, block %1 of the grid file %3 has %4")
                .arg(b + 1)
                .arg(CPlot3DFile::nodesText(blocks.at(b)), gridFile, CPlot3DFile::nodesText(grid.at(b)));
    return QString();
}

QVector<long long> toLongLongs(const QVector<qint64>& values)
{
    QVector<long long> result;
    result.reserve(values.size());
    for (qint64 value : values)
        result.append(value);
    return result;
}
} // namespace

CPlot3DDialog::CPlot3DDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CPlot3DDialog)
{
    // setupUi creates the tree widget that initializeTree fills, so it has to run first.
    m_pUi->setupUi(this);
    initializeTree();
}

CPlot3DDialog::~CPlot3DDialog()
{
    delete m_pUi;
}

// ---------------------------------------------------------------- rows

void CPlot3DDialog::initializeTree()
{
    QTreeWidget* tree = m_pUi->m_pTreeWidget;
    tree->clear();
    const QStringList fileButtons{g_sDeleteIcon, g_sBrowseIcon};
    // The top rows are added in RowKind_e order, because later code finds them by that number.
    // Grid and Q get one fixed child each, whose id has -1 in place of a row id.
    for (qint64 kind : {RowGrid, RowQ}) {
        auto* top = new QTreeWidgetItem(tree);
        top->setText(0, kind == RowGrid ? QStringLiteral("Grid File") : QStringLiteral("Q File"));
        QFont bold = top->font(0);
        bold.setWeight(75);
        top->setFont(0, bold);
        auto* child = new QTreeWidgetItem(top);
        addRowWidget(child, QPoint(int(kind), -1), QString(), true, fileButtons);
    }
    auto* functions = new QTreeWidgetItem(tree);
    // The label and the Add button sit on the top row itself; the function files become its
    // children.
    addRowWidget(functions, QPoint(RowFunction, -1), QStringLiteral("Function Files"), false, {g_sAddIcon});
    tree->expandAll();
    tree->header()->hide();
}

// Builds the widget shown in a tree row. The point given as its id comes back with each button
// click and tells the slot which row was meant; the order of the icons sets the button numbers, so
// for file rows 0 is delete and 1 is browse.
void CPlot3DDialog::addRowWidget(QTreeWidgetItem* item, const QPoint& point, const QString& text, bool withLineEdit,
                                 const QStringList& icons)
{
    auto* widget = new CCustomDataWidget(nullptr);
    widget->setId(point);
    if (withLineEdit) {
        const long long index = widget->addLineEdit(text, QString());
        QLineEdit* edit = widget->getLineEdit(index);
        // The text is made from a pack, so typing is blocked to keep the two from drifting apart.
        edit->setReadOnly(true);
        edit->setClearButtonEnabled(false);
    } else {
        auto* label = new QLabel(text);
        QFont bold = item->font(0);
        bold.setWeight(75);
        label->setFont(bold);
        widget->addLabel(label);
    }
    for (const QString& icon : icons)
        widget->addPushButton(QString(), QIcon(icon));
    connect(widget, &CCustomDataWidget::SignalPushButton_clicked, this, &CPlot3DDialog::SlotPushButtonClicked);
    // The tree takes ownership of the widget, which is why it was created without a parent.
    m_pUi->m_pTreeWidget->setItemWidget(item, 0, widget);
}

void CPlot3DDialog::appendFunctionRow(const CDataPack& pack)
{
    // Ids grow from 1 and stay with their row when others are removed: after deleting the second
    // of 1, 2, 3 the list is 1, 3 and the next row gets 4. They can never equal the -1 of the Add
    // row.
    const qint64 id = m_nFunctionRowIdList.isEmpty() ? 1 : m_nFunctionRowIdList.last() + 1;
    m_nFunctionRowIdList.append(id);
    auto* child = new QTreeWidgetItem(m_pUi->m_pTreeWidget->topLevelItem(RowFunction));
    addRowWidget(child, QPoint(RowFunction, int(id)), getDisplayText(pack, g_sKindNames[RowFunction]), true,
                 {g_sDeleteIcon, g_sBrowseIcon});
    child->parent()->setExpanded(true);
}

// Removes the row, its id and its pack at the same position, so the three lists stay in step. A
// row outside the tree's children is ignored.
void CPlot3DDialog::removeFunctionRow(int row)
{
    QTreeWidgetItem* top = m_pUi->m_pTreeWidget->topLevelItem(RowFunction);
    if (row < 0 || row >= top->childCount())
        return;
    // takeChild only detaches the item and leaves it to the caller to delete.
    delete top->takeChild(row);
    m_nFunctionRowIdList.removeAt(row);
    if (row < m_FunctionPackList.size())
        m_FunctionPackList.removeAt(row);
}

// A negative child asks for the top row itself; a row that does not exist gives null, which the
// two line-edit helpers below accept.
QTreeWidgetItem* CPlot3DDialog::getItem(qint64 top, qint64 child) const
{
    if (top < 0 || top >= m_pUi->m_pTreeWidget->topLevelItemCount())
        return nullptr;
    QTreeWidgetItem* item = m_pUi->m_pTreeWidget->topLevelItem(int(top));
    if (child < 0)
        return item;
    return child < item->childCount() ? item->child(int(child)) : nullptr;
}

void CPlot3DDialog::setItemLineEdit(qint64 top, qint64 child, const QString& text) const
{
    QTreeWidgetItem* item = getItem(top, child);
    auto* widget = item ? qobject_cast<CCustomDataWidget*>(m_pUi->m_pTreeWidget->itemWidget(item, 0)) : nullptr;
    if (QLineEdit* edit = widget ? widget->getLineEdit(0) : nullptr)
        edit->setText(text);
}

QString CPlot3DDialog::getItemLineEdit(qint64 top, qint64 child) const
{
    QTreeWidgetItem* item = getItem(top, child);
    auto* widget = item ? qobject_cast<CCustomDataWidget*>(m_pUi->m_pTreeWidget->itemWidget(item, 0)) : nullptr;
    QLineEdit* edit = widget ? widget->getLineEdit(0) : nullptr;
    return edit ? edit->text() : QString();
}

// ---------------------------------------------------------------- filling

bool CPlot3DDialog::isOfKind(qint64 type, qint64 kind)
{
    // Grid types form one inclusive range of the file type enum, while Q and function types are
    // decided by CSolutionIO.
    switch (kind) {
    case RowGrid:
        return type >= FileType_StructuredGridFirst && type <= FileType_StructuredGridLast;
    case RowQ:
        return CSolutionIO::isQFile(FileType_e(type));
    default:
        return CSolutionIO::isFFile(FileType_e(type));
    }
}

void CPlot3DDialog::setData(const QString& gridFile, const QVector<qint64>& blockIndices, const QString& qFile,
                            const QStringList& functionFiles, const QVector<QStringList>& variableNames,
                            bool readTransient)
{
    // The type is checked here and the result kept in the pack. A file of the wrong kind stays in
    // its pack but is shown as an empty row.
    m_GridPack = CMisc::getFileInfo(gridFile);
    m_GridPack.setParameter("FileIndexList", toLongLongs(blockIndices), QVector<long long>());
    m_GridPack.setParameter("IsValid", isOfKind(fileType(m_GridPack), RowGrid), true);

    m_QPack = CMisc::getFileInfo(qFile);
    m_QPack.setParameter("IsValid", isOfKind(fileType(m_QPack), RowQ), true);

    // A dialog filled again starts its function rows afresh.
    while (!m_nFunctionRowIdList.isEmpty())
        removeFunctionRow(m_nFunctionRowIdList.size() - 1);
    m_FunctionPackList.clear();
    // Unlike the grid and Q files, a function file of the wrong kind or without variable names is
    // dropped. Names are looked up by the position in the given list, so a dropped file does not
    // shift the others: if the second of three fails, the third still uses variableNames.at(2).
    for (int n = 0; n < functionFiles.size(); ++n) {
        CDataPack pack = CMisc::getFileInfo(functionFiles.at(n));
        const bool function = isOfKind(fileType(pack), RowFunction);
        pack.setParameter("IsValid", function, true);
        if (!function)
            continue;
        const QStringList names = CMisc::getFunctionVariableNameList(
            fileName(pack), n < variableNames.size() ? variableNames.at(n) : QStringList());
        pack.setParameter("IsValid", !names.isEmpty(), true);
        if (names.isEmpty())
            continue;
        pack.setParameter("VariableNameList", names, QStringList());
        m_FunctionPackList.append(pack);
    }

    m_bIsReadTransient = readTransient;
    m_pUi->m_pTransientCB->setChecked(readTransient);
    updateTree();
    updateTransientPoints();
}

void CPlot3DDialog::updateTree()
{
    // Rewrites the texts from the packs. Missing function rows are first added with an empty pack,
    // which shows no text, and then filled in the loop below.
    setItemLineEdit(RowGrid, 0, getDisplayText(m_GridPack, g_sKindNames[RowGrid]));
    setItemLineEdit(RowQ, 0, getDisplayText(m_QPack, g_sKindNames[RowQ]));
    QTreeWidgetItem* functions = m_pUi->m_pTreeWidget->topLevelItem(RowFunction);
    while (functions->childCount() < m_FunctionPackList.size())
        appendFunctionRow(CDataPack());
    for (int n = 0; n < functions->childCount() && n < m_FunctionPackList.size(); ++n)
        setItemLineEdit(RowFunction, n, getDisplayText(m_FunctionPackList.at(n), g_sKindNames[RowFunction]));
}

// Gives, for example, a grid file name followed by "(3 / 5 grids, 10 transient files)": 3 blocks
// chosen out of 5. Other kinds show only the block total, and the series part is left out when
// there is none.
QString CPlot3DDialog::getDisplayText(const CDataPack& pack, const QString& kind) const
{
    if (!isValid(pack) || fileName(pack).isEmpty())
        return QString();
    const int blocks = dimensions(pack).size();
    const QString count = kind == QLatin1String(g_sKindNames[RowGrid])
                              ? QStringLiteral("%1 / %2 grids")
                                    .arg(pack.getParameterIntList("FileIndexList", QVector<long long>()).size())
                                    .arg(blocks)
                              : QStringLiteral("%1 grids").arg(blocks);
    const int seriesLength = pack.getParameterStringList("TransientFileList", QStringList()).size();
    const QString series = seriesLength == 0 ? QString() : QStringLiteral(", %1 transient files").arg(seriesLength);
    return QStringLiteral("%1\t(%2%3)").arg(fileName(pack), count, series);
}

// Gathers the distinct time codes of the usable files and shows the check box only if there are
// some. Codes 0, 10, 20 in the grid and 10, 20, 30 in the Q file give 4. It must run after each
// change to a pack.
void CPlot3DDialog::updateTransientPoints()
{
    QVector<CDataPack> packs{m_GridPack, m_QPack};
    packs += m_FunctionPackList;
    QVector<long long> codes;
    for (const CDataPack& pack : packs) {
        const QVector<long long> list = pack.getParameterIntList("TransientTimeCodeList", QVector<long long>());
        // A file with fewer than two time codes is no series and adds nothing.
        if (!isValid(pack) || fileName(pack).isEmpty() || list.size() < 2)
            continue;
        for (long long code : list)
            if (!codes.contains(code))
                codes.append(code);
    }
    m_pUi->m_pTransientCB->setVisible(!codes.isEmpty());
    m_pUi->m_pTransientCB->setText(QStringLiteral("Read transient data (%1 files)").arg(codes.size()));
}

// ---------------------------------------------------------------- buttons

QString CPlot3DDialog::chooseFile(const QString& start, qint64 kind) const
{
    // The browser takes a non-const parent widget, hence the cast in this const method.
    return CFileBrowser::getOpenFileName(const_cast<CPlot3DDialog*>(this), QStringLiteral("Select file"), start,
                                         QLatin1String(g_sFilters[kind]));
}

void CPlot3DDialog::critical(const QString& title, const QString& text)
{
    Prompt().message(this, PromptCritical, title, text, PromptButton::Ok);
}

void CPlot3DDialog::notIdentified(const QString& file, qint64 kind)
{
    Prompt().message(this, PromptCritical, QStringLiteral("Invalid file"),
                     QStringLiteral("The selected file could not be identified"), PromptButton::Ok,
                     PromptButton::NoButton,
                     QStringLiteral("%1: %2.").arg(QDir::toNativeSeparators(file), CMisc::fileProblem(file, int(kind))));
}

// Handles the buttons of every row. A newly chosen file is checked in a local pack and stored only
// at the end, so cancelling or picking an unsuitable file leaves the earlier choice as it was.
void CPlot3DDialog::SlotPushButtonClicked(QPoint point, qint64 button)
{
    if (point.x() < 0)
        return;
    const qint64 kind = qMin<qint64>(point.x(), RowFunction);
    // The id is turned into the present row position. The Add row has id -1, which is not in the
    // list, so indexOf gives -1; grid and Q rows always use child 0.
    const int row = kind == RowFunction ? m_nFunctionRowIdList.indexOf(point.y()) : 0;

    if (row == -1) {
        // The "Function Files" row: Add.
        if (button != 0)
            return;
        const QString file = chooseFile(QString(), RowFunction);
        if (file.isEmpty())
            return;
        CDataPack pack = CMisc::getFileInfo(file);
        const bool function = isOfKind(fileType(pack), RowFunction);
        pack.setParameter("IsValid", function, true);
        if (!function) {
            notIdentified(file, RowFunction);
            return;
        }
        // The same file may not be added twice; this is tested before its variable names are asked
        // for.
        for (const CDataPack& listed : m_FunctionPackList)
            if (fileName(listed) == fileName(pack)) {
                critical(QStringLiteral("Function Exists"),
                         QStringLiteral("The selected function file was already selected"));
                return;
            }
        const QStringList names = CMisc::getFunctionVariableNameList(file, QStringList());
        if (names.isEmpty())
            return;
        pack.setParameter("VariableNameList", names, QStringList());
        // Pack and row are both appended at the end, so they get the same position.
        m_FunctionPackList.append(pack);
        appendFunctionRow(pack);
        updateTransientPoints();
        return;
    }

    if (button == 0) {
        if (kind == RowFunction) {
            removeFunctionRow(row);
        } else {
            CDataPack& pack = kind == RowGrid ? m_GridPack : m_QPack;
            // Emptying the name is enough to clear a grid or Q choice, since the display, the time
            // codes and the OK check all skip a pack without one.
            pack.setParameter("FileName", QString(), QString());
            setItemLineEdit(kind, 0, QString());
        }
        updateTransientPoints();
        return;
    }
    if (button != 1)
        return;

    const QString file = chooseFile(getItemLineEdit(kind, row), kind);
    if (file.isEmpty())
        return;
    CDataPack pack = CMisc::getFileInfo(file);
    const bool ofKind = isOfKind(fileType(pack), kind);
    pack.setParameter("IsValid", ofKind, true);
    if (!ofKind) {
        notIdentified(file, kind);
        return;
    }
    if (kind == RowGrid) {
        // An empty block selection keeps the earlier grid file and its blocks.
        const QVector<qint64> blocks = CListDialog::importGridsFromFile(file, this);
        if (blocks.isEmpty())
            return;
        pack.setParameter("FileIndexList", toLongLongs(blocks), QVector<long long>());
        m_GridPack = pack;
    } else if (kind == RowFunction) {
        const QStringList names = CMisc::getFunctionVariableNameList(file, QStringList());
        if (names.isEmpty())
            return;
        pack.setParameter("VariableNameList", names, QStringList());
        if (row < m_FunctionPackList.size())
            m_FunctionPackList[row] = pack;
    } else {
        m_QPack = pack;
    }
    setItemLineEdit(kind, row, getDisplayText(pack, g_sKindNames[kind]));
    updateTransientPoints();
}

// ---------------------------------------------------------------- OK and Cancel

void CPlot3DDialog::on_m_pOKB_clicked()
{
    // Checks run from the grid outwards: the file, then its chosen blocks, then the other files
    // against it. The first failure is reported and the dialog stays open.
    const QString grid = QStringLiteral("Grid File");
    if (fileName(m_GridPack).isEmpty() || !isValid(m_GridPack)) {
        critical(grid, QStringLiteral("Please select a valid grid file"));
        return;
    }
    const QVector<long long> indices = m_GridPack.getParameterIntList("FileIndexList", QVector<long long>());
    if (indices.isEmpty()) {
        critical(grid, QStringLiteral("Please the select the blocks you wish to load"));
        return;
    }
    const QVector<IVector3D> gridDimensions = dimensions(m_GridPack);
    // Block indices count from 0, so with 5 blocks the valid ones are 0 to 4.
    for (long long index : indices)
        if (index < 0 || index >= gridDimensions.size()) {
            critical(grid, QStringLiteral("The selected blocks index exceeds the grid file size"));
            return;
        }
    QVector<CDataPack> packs{m_GridPack, m_QPack};
    packs += m_FunctionPackList;
    for (const CDataPack& pack : packs) {
        const QString name = fileName(pack);
        // Q and function files are optional, so a pack without a name is passed over.
        if (name.isEmpty())
            continue;
        if (!isValid(pack)) {
            critical(QStringLiteral("Invalid File"), QStringLiteral("The file %1 is not valid").arg(name));
            return;
        }
        // The whole lists are compared, so block count, order and nodes must match the grid file,
        // including blocks that were not chosen.
        if (dimensions(pack) != gridDimensions) {
            critical(QStringLiteral("Dimensions Mismatch"),
                     QStringLiteral("Solution %1 does not match grid files\n%2")
                         .arg(name, blockMismatch(dimensions(pack), gridDimensions, fileName(m_GridPack))));
            return;
        }
    }
    // A hidden check box may still be checked from earlier files, so it counts only while there
    // are time codes to read.
    m_bIsReadTransient = m_pUi->m_pTransientCB->isVisibleTo(this) && m_pUi->m_pTransientCB->isChecked();
    accept();
}

void CPlot3DDialog::on_m_pCancelB_clicked()
{
    // The buttons write straight into the packs, so cancelling does not restore them; the next
    // setData replaces them.
    reject();
}

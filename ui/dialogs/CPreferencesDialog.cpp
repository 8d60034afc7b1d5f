/*
 * Fills the pages from a working copy of the global preferences and writes each edit back into
 * that copy. Many values live in it twice, as a keyed parameter that is stored and as a plain
 * member that the refresh methods read, so a slot that changes one has to change the other.
 * Filling a widget can fire its own change slot, which is why the fill code raises m_bUpdating and
 * those slots return while it is set. Edits travel from slot to copy, and apply() gathers the
 * module pages, assigns the copy to the global object and saves it. Remote servers are addressed
 * by id, looked up from the table row.
 */
#include "ui/dialogs/CPreferencesDialog.h"
#include "ui_CPreferencesDialog.h"

#include "core/IVector3D.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "ui/dialogs/CRemoteComputerDialog.h"

#include <QColor>
#include <QKeyEvent>
#include <QSet>

#include <cmath>

namespace
{
// Kept as a 64-bit value so that products with it are 64-bit as well: a limit of 4 gives
// 4294967296 bytes, which no longer fits in 32 bits.
const qint64 GiB = qint64(1) << 30;
// Module indexes asked for a preferences page.
const qint64 ModuleSlots = 6;

// QColor::name() yields "#rrggbb", so the button shows the colour without its alpha.
void showColor(QPushButton* button, const QColor& color)
{
    button->setStyleSheet(QString("background-color: %1").arg(color.name()));
}

// Divides by 2^30 and keeps two significant digits: 1610612736 bytes reads "1.5 GB".
QString gigabytes(qint64 bytes)
{
    return QString("%1 GB").arg(double(bytes) / double(GiB), 0, 'g', 2);
}

// A stored 64-bit number as a spin box value, bounded to the box's range before it is narrowed.
int spinValue(const QSpinBox* box, qint64 value)
{
    return int(qBound<qint64>(box->minimum(), value, box->maximum()));
}

// A stored 64-bit number as a combo box index; -1 (no item) outside the items.
int comboIndex(const QComboBox* box, qint64 value)
{
    return value >= 0 && value < box->count() ? int(value) : -1;
}

// Leaving out Qt::ItemIsEditable is what keeps the cell from being edited; it can still be
// selected and activated. The item belongs to nobody until setItem() hands it to a table, which
// then deletes it.
QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}
} // namespace

// setupUi() has to come first, since it creates the widgets and connects the on_..._... slots by
// name. From then on, filling a widget can call a slot of this dialog. initializeData() runs last,
// when fonts and the event filter are in place.
CPreferencesDialog::CPreferencesDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CPreferencesDialog)
{
    ui->setupUi(this);
    // The group box's title is bold, its widgets are not.
    for (QWidget* child : ui->m_pOpenGLGroup->findChildren<QWidget*>())
    {
        // font() returns a read-only reference, so a copy is changed and set back on the child.
        QFont font = child->font();
        font.setBold(false);
        child->setFont(font);
    }
    Preferences()->updateFont(this, false);
    Preferences()->updateFont(ui->m_pListWidget, false);
    ui->m_pRemoteComputerTable->installEventFilter(this);
    initializeData();
}

CPreferencesDialog::~CPreferencesDialog()
{
    // The filter comes off before ui is deleted because eventFilter() reads ui to recognise the
    // table. Deleting ui frees only the struct of pointers; the widgets are children of the dialog
    // and are destroyed with it afterwards.
    ui->m_pRemoteComputerTable->removeEventFilter(this);
    delete ui;
}

// Overwrites the working copy first, because everything below reads it; edits not yet applied are
// lost if this is called again. It can be repeated: tables are resized and refilled, and
// addModulePages() removes its earlier pages.
void CPreferencesDialog::initializeData()
{
    m_Preferences = *Preferences();
    // When this changes the current row, on_m_pListWidget_currentRowChanged() brings the stack to
    // the first page too.
    ui->m_pListWidget->setCurrentRow(0);

    const QStringList names = getAcceleratorTypeNameList();
    ui->m_pAcceleratorKeysTable->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row)
    {
        auto* name = readOnlyItem(names.at(row));
        // The key column starts empty and is filled by refreshKeyPresetTable() below, which stops
        // at AcceleratorCount rows; a name beyond that would keep an empty cell.
        auto* keys = readOnlyItem(QString());
        Preferences()->updateFont(name, false);
        Preferences()->updateFont(keys, false);
        ui->m_pAcceleratorKeysTable->setItem(row, 0, name);
        ui->m_pAcceleratorKeysTable->setItem(row, 1, keys);
    }
    // QComboBox::activated comes only from user action, so this call does not reach
    // on_m_pAcceleratorKeysE_activated() and needs no m_bUpdating.
    ui->m_pAcceleratorKeysE->setCurrentIndex(int(m_Preferences.m_nKeyPreset));
    refreshKeyPresetTable();
    refreshDisplayTab();

    // The spin box shows whole GiB; the copy keeps the stored bytes until the user changes it.
    const qint64 limit = m_Preferences.getParameterInt("Data.MemoryLimitByte", 0);
    // Without the flag, setValue() would make the valueChanged slot store the rounded figure: a
    // limit of 1610612736 bytes shows as 1 and would be cut to 1073741824.
    m_bUpdating = true;
    ui->m_pMemoryLimitE->setValue(int(qBound<qint64>(0, limit / GiB, ui->m_pMemoryLimitE->maximum())));
    m_bUpdating = false;
    // Tests the stored bytes, not the box: a limit of 536870912 bytes shows as 0 yet still counts
    // as a limit, so the warning is visible.
    ui->m_pMemoryWarn->setVisible(limit != 0);
    showMemoryInfo();
    refreshComputerTab();
    addModulePages();
}

// Module pages are appended to the list and to the stack in the same order, after the fixed pages.
// The list slots use the row directly as the stack index, so nothing may be added to just one of
// the two.
void CPreferencesDialog::addModulePages()
{
    for (QWidget* page : m_ModuleWidgetList)
    {
        // Module entries are the last ones in the list, so taking the last item once per page
        // removes exactly those. takeItem() gives up ownership of the item, and removeWidget()
        // does not delete the page, hence both deletes.
        delete ui->m_pListWidget->takeItem(ui->m_pListWidget->count() - 1);
        ui->m_pStack->removeWidget(page);
        delete page;
    }
    m_ModuleWidgetList.clear();
    m_ModuleIndexList.clear();
    for (qint64 index = 0; index < ModuleSlots; ++index)
    {
        CModuleInterface* module = ModuleManager()->getModule(index);
        if (!module || !module->hasPreferencesWidget())
            continue;
        // The page is handed the working copy rather than the global preferences, so it belongs to
        // the same edit as the built-in pages.
        QWidget* page = module->getPreferencesWidget(&m_Preferences);
        if (!page)
            continue;
        auto* item = new QListWidgetItem(QIcon(":/Icons/preferences.png"), module->getModuleName());
        ui->m_pListWidget->addItem(item);
        ui->m_pStack->addWidget(page);
        m_ModuleWidgetList.append(page);
        // Remembers the module slot because it can differ from the page's position: if only slots
        // 0 and 3 offer a page, the list is {0, 3} and page 1 belongs to module 3. Both lists must
        // grow together, as apply() pairs them by position.
        m_ModuleIndexList.append(index);
    }
}

// Replaces only the key column; setItem() deletes the item it displaces. The loop is bounded by
// the accelerator array and by the table, whose row count comes from the separate list of names.
void CPreferencesDialog::refreshKeyPresetTable()
{
    const qint64 preset = m_Preferences.m_nKeyPreset;
    for (int row = 0; row < AcceleratorCount && row < ui->m_pAcceleratorKeysTable->rowCount(); ++row)
    {
        auto* keys = readOnlyItem(m_Preferences.m_KeyAccelerators[row][preset].getName());
        Preferences()->updateFont(keys, false);
        ui->m_pAcceleratorKeysTable->setItem(row, 1, keys);
    }
}

void CPreferencesDialog::refreshDisplayTab()
{
    const CPreferences& p = m_Preferences;
    // The flag covers the spin and combo boxes, whose change signals also fire on programmatic
    // changes. The check boxes do not need it: their slots listen to clicked, which setChecked()
    // does not emit.
    m_bUpdating = true;
    // A stored index outside the items leaves the box without a selection; the slot ignores
    // negative indexes, so the stored value survives.
    ui->m_pThemeCB->setCurrentIndex(comboIndex(ui->m_pThemeCB, p.getParameterInt("GUI.Theme", 0)));
    showColor(ui->m_pBGColorB1, p.getBackgroundColor(0));
    showColor(ui->m_pBGColorB2, p.getBackgroundColor(1));
    showColor(ui->m_pBGColorB3, p.getBackgroundColor(2));
    showColor(ui->m_pHighlightColorB, p.m_HighlightColor);
    showColor(ui->m_pSelectColorB, p.m_SelectColor);
    showColor(ui->m_pOutlineColorB, p.m_OutlineColor);
    ui->m_pUseOutlineColorCB->setChecked(p.m_bUseOutlineColor);
    showColor(ui->m_pAxesColorB, p.m_AxesColor);
    showColor(ui->m_pPreviewColorB, p.m_PreviewColor);
    ui->m_pShowAxesCB->setChecked(p.m_bShowAxes);
    ui->m_pShowScaling->setChecked(p.m_bShowScaling);
    ui->m_pPointSizeE->setValue(spinValue(ui->m_pPointSizeE, p.m_nPointSize));
    ui->m_pLineThicknessE->setValue(double(float(p.m_dLineThickness)));
    // Sensitivities are stored as fractions and shown as whole percent, 0.05 as 5. Rounding
    // matters: 0.29 * 100.0 is slightly below 29 in floating point and would be truncated to 28.
    ui->m_pMouseSensitivityE->setValue(qRound(p.m_dMouseSensitivity * 100.0));
    ui->m_pKeyboardSensitivityE->setValue(qRound(p.m_dKeyboardSensitivity * 100.0));
    ui->m_pZoomOnMouseCB->setChecked(p.m_bZoomOnMouse);
    ui->m_pHighlightSelectInAnalyze->setChecked(p.m_bHighlightSelectInAnalyze);
    ui->m_pZoomSensitivityE->setValue(spinValue(ui->m_pZoomSensitivityE, p.m_nZoomSensitivity));
    ui->m_pFlipDirectionCB->setChecked(p.m_bFlipZoomDirection);
    ui->m_pPhantomDetailLevelCB->setCurrentIndex(
        comboIndex(ui->m_pPhantomDetailLevelCB, p.getParameterInt("Dravo.PhantomDetail", 0)));
    ui->m_pFontIncE->setValue(spinValue(ui->m_pFontIncE, p.getParameterInt("Data.FontInc", 0)));
    m_bUpdating = false;
}

// Row n shows the n-th id of the "Remote" list, and remoteServerId() relies on that. Call this
// after every add, delete or edit, or the rows will point at the wrong servers.
void CPreferencesDialog::refreshComputerTab()
{
    const QVector<long long> ids = m_Preferences.getSubParameterIdList("Remote");
    ui->m_pRemoteComputerTable->setRowCount(ids.size());
    for (int row = 0; row < ids.size(); ++row)
    {
        const qint64 id = ids.at(row);
        // Only type 0 reads "Password"; every other value is shown as "Key File".
        const QStringList cells = {m_Preferences.getRemoteServerName(id), m_Preferences.getRemoteServerHost(id),
                                   QString::number(m_Preferences.getRemoteServerPort(id)),
                                   m_Preferences.getRemoteServerUser(id),
                                   m_Preferences.getRemoteServerAuthenticationType(id) == 0 ? "Password" : "Key File"};
        for (int column = 0; column < cells.size(); ++column)
            ui->m_pRemoteComputerTable->setItem(row, column, readOnlyItem(cells.at(column)));
    }
}

// Takes a snapshot with total, free and used bytes in i, j and k. The figures do not follow later
// changes; they are read when the dialog is filled and after memory is cleared.
void CPreferencesDialog::showMemoryInfo()
{
    const IVector3D info = MemoryManager()->getMemoryInfo();
    ui->m_pTotalMemoryE->setText(gigabytes(info.i));
    ui->m_pFreeMemoryE->setText(gigabytes(info.j));
    ui->m_pUsedMemoryE->setText(gigabytes(info.k));
}

// Reads the id list afresh on each call, so the row must come from a table that was refreshed
// after the last change to the servers. Callers test for -1 before using the result.
qint64 CPreferencesDialog::remoteServerId(int row) const
{
    const QVector<long long> ids = m_Preferences.getSubParameterIdList("Remote");
    return row >= 0 && row < ids.size() ? ids.at(row) : -1;
}

// ---------------------------------------------------------------------------
// Pages and buttons

void CPreferencesDialog::on_m_pListWidget_clicked(const QModelIndex& index)
{
    // Needed beside the row-changed slot because clicking the row that is already current emits no
    // currentRowChanged.
    ui->m_pStack->setCurrentIndex(index.row());
}

void CPreferencesDialog::on_m_pListWidget_currentRowChanged(int row)
{
    // Also covers moves by keyboard and by setCurrentRow(), which bring no click.
    ui->m_pStack->setCurrentIndex(row);
}

void CPreferencesDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CPreferencesDialog::on_m_pOKB_clicked()
{
    // The window takes the preferences over once the dialog is accepted.
    if (apply())
        accept();
}

void CPreferencesDialog::on_m_pApplyB_clicked()
{
    // The dialog stays open here, so listeners learn of the commit through the signal; OK reports
    // it by being accepted instead.
    if (apply())
        emit SignalApplied();
}

// Works in three steps whose order matters: module pages into the copy, copy into the global
// object, global object to storage.
bool CPreferencesDialog::apply()
{
    for (int i = 0; i < m_ModuleWidgetList.size(); ++i)
    {
        CModuleInterface* module = ModuleManager()->getModule(m_ModuleIndexList.at(i));
        if (!module)
            continue;
        // Each page is checked just before it is written. If the second page is invalid, the first
        // has already written into the working copy, but the global preferences are untouched and
        // the dialog stays open for a correction.
        if (!module->getIsPreferencesWidgetValid(m_ModuleWidgetList.at(i)))
            return false;
        module->applyPreferencesWidget(&m_Preferences, m_ModuleWidgetList.at(i));
    }
    *Preferences() = m_Preferences;
    // Saving is called on the global object, so it has to follow the assignment above.
    Preferences()->savePreferences("MORVEK", "TAVLO");
    return true;
}

// ---------------------------------------------------------------------------
// Display page

void CPreferencesDialog::pickColor(QPushButton* button, const QColor& current,
                                   const std::function<void(const QColor&)>& store)
{
    // Stays invalid unless the prompt fills it in. On a cancel or an invalid colour neither the
    // copy nor the button changes.
    QColor chosen;
    if (!Prompt().color(nullptr, current, "Select Color", false, &chosen) || !chosen.isValid())
        return;
    // The setter differs from colour to colour, so the caller passes it in. It runs before
    // pickColor() returns.
    store(chosen);
    showColor(button, chosen);
}

// The three background slots differ only in their index, 0 to 2. Index 3 is the one
// CScreenshotDialog uses and has no button here.
void CPreferencesDialog::on_m_pBGColorB1_clicked()
{
    pickColor(ui->m_pBGColorB1, m_Preferences.getBackgroundColor(0),
              [this](const QColor& c) { m_Preferences.setBackgroundColor(0, c); });
}

void CPreferencesDialog::on_m_pBGColorB2_clicked()
{
    pickColor(ui->m_pBGColorB2, m_Preferences.getBackgroundColor(1),
              [this](const QColor& c) { m_Preferences.setBackgroundColor(1, c); });
}

void CPreferencesDialog::on_m_pBGColorB3_clicked()
{
    pickColor(ui->m_pBGColorB3, m_Preferences.getBackgroundColor(2),
              [this](const QColor& c) { m_Preferences.setBackgroundColor(2, c); });
}

void CPreferencesDialog::on_m_pHighlightColorB_clicked()
{
    pickColor(ui->m_pHighlightColorB, m_Preferences.m_HighlightColor,
              [this](const QColor& c) { m_Preferences.setHighlightColor(c); });
}

void CPreferencesDialog::on_m_pSelectColorB_clicked()
{
    pickColor(ui->m_pSelectColorB, m_Preferences.m_SelectColor,
              [this](const QColor& c) { m_Preferences.setSelectColor(c); });
}

void CPreferencesDialog::on_m_pOutlineColorB_clicked()
{
    pickColor(ui->m_pOutlineColorB, m_Preferences.m_OutlineColor,
              [this](const QColor& c) { m_Preferences.setOutlineColor(c); });
}

void CPreferencesDialog::on_m_pAxesColorB_clicked()
{
    pickColor(ui->m_pAxesColorB, m_Preferences.m_AxesColor,
              [this](const QColor& c) { m_Preferences.setAxesColor(c); });
}

void CPreferencesDialog::on_m_pPreviewColorB_clicked()
{
    pickColor(ui->m_pPreviewColorB, m_Preferences.m_PreviewColor,
              [this](const QColor& c) { m_Preferences.setPreviewColor(c); });
}

void CPreferencesDialog::on_m_pResetColorsB_clicked()
{
    // The stored colour parameters have to be gone before initializeQuickData() runs on the copy;
    // the refresh then shows the resulting members. Other pending edits are not cleared, and the
    // global colours stay as they are until apply().
    m_Preferences.clearSubParameter("Color");
    m_Preferences.initializeQuickData();
    refreshDisplayTab();
}

void CPreferencesDialog::on_m_pUseOutlineColorCB_clicked(bool checked)
{
    // Parameter and member are set as a pair: the parameter is the keyed value, the member is what
    // refreshDisplayTab() shows. The other check box slots follow the same pattern.
    m_Preferences.setParameter("Basic.UseOutlineColor", checked, true);
    m_Preferences.m_bUseOutlineColor = checked;
}

void CPreferencesDialog::on_m_pShowAxesCB_clicked(bool checked)
{
    m_Preferences.setParameter("Display.ShowAxes", checked, true);
    m_Preferences.m_bShowAxes = checked;
}

void CPreferencesDialog::on_m_pShowScaling_clicked(bool checked)
{
    m_Preferences.setParameter("Display.ShowScaling", checked, false);
    m_Preferences.m_bShowScaling = checked;
}

void CPreferencesDialog::on_m_pZoomOnMouseCB_clicked(bool checked)
{
    m_Preferences.setParameter("Basic.ZoomOnMouse", checked, true);
    m_Preferences.m_bZoomOnMouse = checked;
}

void CPreferencesDialog::on_m_pFlipDirectionCB_clicked(bool checked)
{
    m_Preferences.setParameter("Basic.FlipZoomDirection", checked, false);
    m_Preferences.m_bFlipZoomDirection = checked;
}

void CPreferencesDialog::on_m_pHighlightSelectInAnalyze_clicked(bool checked)
{
    m_Preferences.setParameter("Display.HighlightSelectInAnalyze", checked, false);
    m_Preferences.m_bHighlightSelectInAnalyze = checked;
}

void CPreferencesDialog::on_m_pPointSizeE_valueChanged(int value)
{
    // refreshDisplayTab() may show a value bounded to the box's range; returning here keeps that
    // bounded value from replacing the stored one.
    if (m_bUpdating)
        return;
    m_Preferences.setParameter("Display.PointSize", qint64(value), 8LL);
    m_Preferences.m_nPointSize = value;
}

void CPreferencesDialog::on_m_pZoomSensitivityE_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    m_Preferences.setParameter("Basic.ZoomSensitivity", qint64(value), 50LL);
    m_Preferences.m_nZoomSensitivity = value;
}

// This value has no member beside the parameter; refreshDisplayTab() reads it back by its key.
void CPreferencesDialog::on_m_pFontIncE_valueChanged(int value)
{
    if (!m_bUpdating)
        m_Preferences.setParameter("Data.FontInc", qint64(value), 0LL);
}

void CPreferencesDialog::on_m_pMouseSensitivityE_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    // Percent back to a fraction: 5 in the box is stored as 0.05, the reverse of
    // refreshDisplayTab().
    m_Preferences.setParameter("Basic.MouseSensitivity", value * 0.01, 0.05);
    m_Preferences.m_dMouseSensitivity = value * 0.01;
}

// editingFinished also arrives when the field merely loses focus. A stored 0.127 shows as 13, and
// without the comparison below, tabbing through the field would turn it into 0.13.
void CPreferencesDialog::on_m_pKeyboardSensitivityE_editingFinished()
{
    if (m_bUpdating)
        return;
    const double value = ui->m_pKeyboardSensitivityE->value() * 0.01;
    // Leaving the field unchanged keeps the stored value as it was.
    if (qRound(m_Preferences.m_dKeyboardSensitivity * 100.0) == ui->m_pKeyboardSensitivityE->value())
        return;
    m_Preferences.setParameter("Basic.KeyboardSensitivity", value, 0.1);
    m_Preferences.m_dKeyboardSensitivity = value;
}

void CPreferencesDialog::on_m_pLineThicknessE_valueChanged(double value)
{
    // Rounds to one decimal, so 1.26 is stored as 1.3 and floating-point noise from the box is
    // dropped.
    if (!m_bUpdating)
        m_Preferences.setLineThickness(std::round(value * 10.0) / 10.0);
}

void CPreferencesDialog::on_m_pThemeCB_currentIndexChanged(int index)
{
    // A combo box reports -1 when it has no selection, which is not a theme to store.
    if (!m_bUpdating && index >= 0)
        m_Preferences.setParameter("GUI.Theme", qint64(index), 0LL);
}

void CPreferencesDialog::on_m_pPhantomDetailLevelCB_currentIndexChanged(int index)
{
    if (!m_bUpdating && index >= 0)
        m_Preferences.setParameter("Dravo.PhantomDetail", qint64(index), 0LL);
}

// ---------------------------------------------------------------------------
// Accelerator and memory pages

void CPreferencesDialog::on_m_pAcceleratorKeysE_activated(int index)
{
    // The index must be checked before it is stored, because refreshKeyPresetTable() uses it to
    // index the accelerator array.
    if (index < 0 || index >= KeyPresetCount)
        return;
    m_Preferences.setParameter("Basic.KeyPreset", qint64(index), 0LL);
    m_Preferences.m_nKeyPreset = index;
    refreshKeyPresetTable();
}

void CPreferencesDialog::on_m_pMemoryLimitE_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    // Whole GiB to bytes: 2 becomes 2147483648. From the first edit on, a stored limit that was
    // not a whole number of GiB is replaced.
    m_Preferences.setParameter("Data.MemoryLimitByte", qint64(value) * GiB, 0LL);
    ui->m_pMemoryWarn->setVisible(value != 0);
}

void CPreferencesDialog::on_m_pClearMemoryB_clicked()
{
    // Acts on the memory manager at once, not on the working copy, so Cancel does not undo it.
    MemoryManager()->FreeAllMemory();
    showMemoryInfo();
}

// ---------------------------------------------------------------------------
// Remote servers

void CPreferencesDialog::on_m_pAddComputerB_clicked()
{
    // The results are public fields of the dialog, read only after it was accepted and while it is
    // still in scope.
    CRemoteComputerDialog dialog(nullptr);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    m_Preferences.addRemoteServer(dialog.m_sName, dialog.m_sHost, dialog.m_nPort, dialog.m_sUser,
                                  dialog.m_nAuthenticationType, dialog.m_sPassword, dialog.m_sKeyFile);
    refreshComputerTab();
    if (dialog.m_nAuthenticationType == 0 && !dialog.m_sPassword.isEmpty())
        tellPasswordIsForThisRun();
}

void CPreferencesDialog::tellPasswordIsForThisRun()
{
    if (m_bPasswordNoticeShown || m_Preferences.canKeepRemoteServerPasswords())
        return;
    // Set only when the notice is really shown; as long as passwords can be kept, each call asks
    // again.
    m_bPasswordNoticeShown = true;
    Prompt().message(this, PromptInformation, QStringLiteral("Remote Server Password"),
                     QStringLiteral("No keyring is available to store the password, so it is kept only while the "
                                    "program runs. It will be asked for again after the program restarts."),
                     PromptButton::Ok);
}

// All ids are collected before anything is deleted, because remoteServerId() reads the live list.
// With ids {3, 7, 9} and rows 0 and 1 selected, deleting 3 first would make row 1 mean 9 instead
// of 7.
void CPreferencesDialog::on_m_pRemoveComputerB_clicked()
{
    QVector<qint64> ids;
    for (QTableWidgetItem* item : ui->m_pRemoteComputerTable->selectedItems())
    {
        const qint64 id = remoteServerId(item->row());
        // selectedItems() returns one entry per cell, so a fully selected row yields its id five
        // times.
        if (id != -1 && !ids.contains(id))
            ids.append(id);
    }
    if (ids.isEmpty())
        return;
    for (qint64 id : ids)
        m_Preferences.deleteRemoteServer(id);
    refreshComputerTab();
}

bool CPreferencesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The table passes Return on to the dialog once its row is activated, where the default
    // button would close the dialog as soon as the server's editor closes.
    if (watched == ui->m_pRemoteComputerTable && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QTableWidgetItem* current = ui->m_pRemoteComputerTable->currentItem();
        // Key_Return is the main key and Key_Enter the one on the keypad. Without a current item
        // the key takes its normal way.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current) {
            on_m_pRemoteComputerTable_itemActivated(current);
            // Returning true keeps the key from the table as well, so the editor is not opened a
            // second time through itemActivated.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reached through the table's signal and directly from eventFilter(). The id is taken up front,
// and the item must not be used after refreshComputerTab(), which replaces and deletes the row's
// items.
void CPreferencesDialog::on_m_pRemoteComputerTable_itemActivated(QTableWidgetItem* item)
{
    const qint64 id = item ? remoteServerId(item->row()) : -1;
    if (id == -1)
        return;
    CRemoteComputerDialog dialog(nullptr);
    dialog.setData(m_Preferences.getRemoteServerName(id), m_Preferences.getRemoteServerHost(id),
                   m_Preferences.getRemoteServerPort(id), m_Preferences.getRemoteServerUser(id),
                   m_Preferences.getRemoteServerAuthenticationType(id), m_Preferences.getRemoteServerPassword(id),
                   m_Preferences.getRemoteServerKeyFile(id));
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // Has to be worked out before the setters below: once the new password is stored, the
    // comparison would find both equal and the notice would never appear.
    const bool typed = dialog.m_nAuthenticationType == 0 && !dialog.m_sPassword.isEmpty() &&
                       dialog.m_sPassword != m_Preferences.getRemoteServerPassword(id);
    m_Preferences.setRemoteServerName(id, dialog.m_sName);
    m_Preferences.setRemoteServerHost(id, dialog.m_sHost);
    m_Preferences.setRemoteServerPort(id, dialog.m_nPort);
    m_Preferences.setRemoteServerUser(id, dialog.m_sUser);
    m_Preferences.setRemoteServerAuthenticationType(id, dialog.m_nAuthenticationType);
    m_Preferences.setRemoteServerPassword(id, dialog.m_sPassword);
    m_Preferences.setRemoteServerKeyFile(id, dialog.m_sKeyFile);
    refreshComputerTab();
    if (typed)
        tellPasswordIsForThisRun();
}

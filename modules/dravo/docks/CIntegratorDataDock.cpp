/*
 * Edits one integrator through widgets and keeps them in step with the stored model. Loading runs
 * from the selection through updateData to the subject table, then to the face and limit widgets
 * of the current row. Edits typically go the other way: a slot checks the loading state, looks up
 * the integrator and subject afresh, changes the model between startItemsAction and endAction, and
 * refreshes the affected widgets. CLoadingGuard separates the two paths, because filling a widget
 * can fire the same signals as a user's edit. The dock stores no model pointers, just ids and the
 * table's cell pointers that lead to them.
 */
#include "modules/dravo/docks/CIntegratorDataDock.h"

#include "ui_CIntegratorDataDock.h"

#include "data/grid/GridEnums.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/NameLists.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CIntegrator.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoMasks.h"
#include "ui/panel/CCheckList.h"

#include <QSignalBlocker>
#include <QCursor>
#include <QMenu>

namespace
{
// Both keys are used for reading and writing, so a changed string must still match what stored
// integrators carry.
const QString TypeKey = QStringLiteral("IntegratorType");
const QString SubTypeKey = QStringLiteral("IntegratorSubType");

// The normal direction of a face (0 I, 1 J, 2 K); -1 for a face outside the list.
int faceDirection(qint64 face)
{
    return face >= 0 && face <= 5 ? int(face / 2) : -1;
}

QString letter(int direction)
{
    // Counts on from 'I', so 0, 1 and 2 give I, J and K. The argument must already be a valid
    // direction; the -1 of faceDirection would give H.
    return QString(QChar('I' + direction));
}
} // namespace

CIntegratorDataDock::CIntegratorDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CIntegratorDataDock)
{
    // setupUi also connects the on_<widget>_<signal> slots by name, so renaming a widget or such a
    // slot breaks the link without a compile error. From here on, filling a widget can reach those
    // slots.
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CIntegratorDataDock::~CIntegratorDataDock()
{
    delete m_pUi;
}

void CIntegratorDataDock::initializeData()
{
    Ui::CIntegratorDataDock& ui = *m_pUi;
    // Comes before clearData at the end, whose refreshTitle reads the selection; the title would
    // otherwise still name the old integrator.
    forgetAllSelections();
    for (CRangeSlider* slider : {ui.m_pMDirectionSlider, ui.m_pNDirectionSlider}) {
        slider->m_bInteger = true;
        slider->m_bFixedRange = true;
        slider->setIsFlip(false);
    }
    ui.m_pSubjectTable->setHorizontalHeaderLabels({tr("Zone"), tr("Face")});
    // This method is public and may run more than once. Qt::UniqueConnection keeps a second run
    // from connecting a slot twice, which would make one slider move or Delete key press act
    // twice.
    connect(ui.m_pMDirectionSlider, &CRangeSlider::MinValueChanged, this, &CIntegratorDataDock::SlotMMinChanged,
            Qt::UniqueConnection);
    connect(ui.m_pMDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CIntegratorDataDock::SlotMMaxChanged,
            Qt::UniqueConnection);
    connect(ui.m_pNDirectionSlider, &CRangeSlider::MinValueChanged, this, &CIntegratorDataDock::SlotNMinChanged,
            Qt::UniqueConnection);
    connect(ui.m_pNDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CIntegratorDataDock::SlotNMaxChanged,
            Qt::UniqueConnection);
    connect(ui.m_pSubjectTable, &CTableWidget::SignalDeleteItem, this, &CIntegratorDataDock::SlotDeleteItem,
            Qt::UniqueConnection);
    connect(ui.m_pSubjectTable, &CTableWidget::SignalMouseRelease, this, &CIntegratorDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    {
        // Adding entries to an empty combo box moves its index from -1 to 0 and emits
        // currentIndexChanged. Under the guard the slots return early instead of storing that 0.
        CLoadingGuard guard(this);
        ui.m_pTypeCB->clear();
        ui.m_pTypeCB->addItems(getIntegratorDisplayNameList());
        ui.m_pSubTypeCB->clear();
        // The entries are the wall sub-types for one fixed face and are not refilled when a
        // subject's face changes. The position in this list is the number stored under SubTypeKey.
        ui.m_pSubTypeCB->addItems(getBCSubTypeNameList(DravoBCWall, Face_Kmin));
        ui.m_pFaceCB->clear();
        ui.m_pFaceCB->addItems(getFaceNameList());
    }
    ui.m_pFaceT->hide();
    ui.m_pFaceCB->hide();
    ui.m_pLimitW->hide();
    clearData();
}

// ---------------------------------------------------------------- locating

CIntegrator* CIntegratorDataDock::getIntegrator() const
{
    // Looks the item up by id on every call, so a deleted integrator gives null rather than a
    // dangling pointer. The cast also gives null when the id belongs to another kind of item.
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().size() != 1 || getSelection().first().itemId == -1)
        return nullptr;
    return dynamic_cast<CIntegrator*>(simulation->getItem(getSelection().first().itemId, -1));
}

qint64 CIntegratorDataDock::getCurrentSubject() const
{
    const int row = m_pUi->m_pSubjectTable->currentRow();
    // Goes from the row to its cell and from the cell to the subject, so the answer holds even if
    // sorting has moved the rows. An empty row has a null cell, which is not in m_Cells and
    // therefore gives -1.
    const int index = row < 0 ? -1 : m_Cells.indexOf(m_pUi->m_pSubjectTable->item(row, 0));
    return index < 0 ? -1 : m_CellSubjects.at(index);
}

// ---------------------------------------------------------------- loading

void CIntegratorDataDock::clearData()
{
    CLoadingGuard guard(this);
    {
        // Unsignalled: the clear button's fade would otherwise start, and in batch runs no event
        // loop ever ends it.
        const QSignalBlocker blocker(m_pUi->m_pNameE);
        m_pUi->m_pNameE->setText(tr("None"));
    }
    // The table owns its cells and deletes them here, so the pointers in m_Cells are dead from
    // this point and both lists have to be emptied with it.
    m_pUi->m_pSubjectTable->setRowCount(0);
    m_Cells.clear();
    m_CellSubjects.clear();
    m_pUi->m_pFaceT->hide();
    m_pUi->m_pFaceCB->hide();
    m_pUi->m_pLimitW->hide();
    refreshTitle();
    repaint();
}

void CIntegratorDataDock::refreshTitle()
{
    CDravoSimulation* simulation = getSimulation();
    // Takes the first selected object, even if several are selected, whereas getIntegrator insists
    // on exactly one.
    const CItem* item = simulation && !getSelection().isEmpty()
                            ? simulation->getItem(getSelection().first().itemId, -1)
                            : nullptr;
    setEditTitle(item ? tr("Integrator: %1").arg(item->getFullName()) : tr("Integrator: Not Selected"));
}

void CIntegratorDataDock::enablePanel(bool on, OpenSimulation_e mode)
{
    Ui::CIntegratorDataDock& ui = *m_pUi;
    // Both conditions count: something to edit must be shown, and the simulation must be open for
    // editing. Any other mode leaves the values visible but disabled.
    const bool enabled = on && mode == OpenSimulationEdit;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.m_pNameT, ui.m_pNameE, ui.m_pTypeT, ui.m_pTypeCB, ui.m_pSubTypeT, ui.m_pSubTypeCB,
             ui.m_pMDirectionT, ui.m_pMDirectionStartE, ui.m_pMDirectionSlider, ui.m_pMDirectionEndE,
             ui.m_pNDirectionT, ui.m_pNDirectionStartE, ui.m_pNDirectionSlider, ui.m_pNDirectionEndE,
             ui.m_pSubjectTable})
        widget->setEnabled(enabled);
}

void CIntegratorDataDock::updateData()
{
    CDravoSimulation* simulation = getSimulation();
    CIntegrator* integrator = getIntegrator();
    // Reached with no selection, with several objects selected, or when the selected item is gone.
    // The widgets are emptied as well as disabled, so no values of an earlier integrator stay on
    // view.
    if (!simulation || !integrator) {
        clearData();
        enablePanel(false, simulation ? simulation->getOpenSimulation() : OpenSimulationEdit);
        return;
    }
    {
        CLoadingGuard guard(this);
        enablePanel(true, simulation->getOpenSimulation());
        m_pUi->m_pNameE->setText(integrator->getName(0));
        const qint64 type = integrator->getParameterInt(TypeKey, 0);
        m_pUi->m_pTypeCB->setCurrentIndex(int(type));
        showSubType(type);
        refreshSubjectList();
        // Called directly because a rebuild can leave the current row where it was, in which case
        // the table emits no change signal and the face and limit widgets would keep old values.
        on_m_pSubjectTable_currentCellChanged(m_pUi->m_pSubjectTable->currentRow(), 0, -1, -1);
    }
    refreshTitle();
    repaint();
}

void CIntegratorDataDock::showSubType(qint64 type)
{
    CLoadingGuard guard(this);
    Ui::CIntegratorDataDock& ui = *m_pUi;
    const CIntegrator* integrator = getIntegrator();
    const CDravoSimulation* simulation = getSimulation();
    // Type 0 is the one type with a sub-type. The type comes in as an argument, so updateData can
    // pass the stored value and the combo box slot the newly chosen index.
    if (type == 0 && integrator && simulation) {
        ui.m_pSubTypeT->show();
        ui.m_pSubTypeCB->show();
        ui.m_pSubTypeCB->setEnabled(simulation->getOpenSimulation() == OpenSimulationEdit);
        ui.m_pSubTypeCB->setCurrentIndex(int(integrator->getParameterInt(SubTypeKey, 2)));
    } else {
        ui.m_pSubTypeCB->hide();
        ui.m_pSubTypeCB->setEnabled(false);
        ui.m_pSubTypeT->hide();
    }
}

// ---------------------------------------------------------------- subjects

void CIntegratorDataDock::refreshSubjectList()
{
    CLoadingGuard guard(this);
    CTableWidget* table = m_pUi->m_pSubjectTable;
    // Emptied before the table is touched, because setItem below deletes the cell it replaces and
    // old pointers would dangle. Until the lists are refilled, getCurrentSubject returns -1.
    m_Cells.clear();
    m_CellSubjects.clear();
    // With sorting on, placing the first cell could move its row at once, and the second cell
    // would then land in another subject's row.
    table->setSortingEnabled(false);
    CDravoSimulation* simulation = getSimulation();
    CIntegrator* integrator = getIntegrator();
    const QVector<long long> subjects =
        integrator ? integrator->getSubParameterIdList(QStringLiteral("Subject")) : QVector<long long>();
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    const QStringList& faces = getFaceNameList();
    // The row count first grows to hold every row, so the current row survives a rebuild.
    table->setRowCount(std::max(table->rowCount(), int(subjects.size())));
    int row = 0;
    for (qint64 subject : subjects) {
        const CZone* zone = integrator->getSubjectZone(subject);
        // A subject whose zone cannot be found gets no row but stays in the integrator. The row
        // counter therefore advances separately from the subject loop.
        if (!zone)
            continue;
        auto* zoneCell = new QTableWidgetItem(zone->getFullName());
        Preferences()->updateFont(zoneCell, false);
        zoneCell->setData(Qt::DecorationRole, module ? module->getMaskIcon(zone->getMask()) : QIcon());
        const qint64 face = integrator->getSubjectFace(subject);
        const IVector3D dimension = zone->getGridDimension();
        const IVector3D start = integrator->getSubjectIJKMin(subject);
        const IVector3D end = integrator->getSubjectIJKMax(subject);
        QString text = (face >= 0 && face < faces.size() ? faces.at(int(face)) : QString()) + QLatin1Char(' ');
        // An unset face (-1) also counts as an I face.
        const qint64 normal = face / 2;
        for (int d = 0; d < 3; ++d)
            if ((start[d] != 1 || end[d] != dimension[d]) && normal != d)
                text += QStringLiteral("%1 = %2, %3 ").arg(QChar('i' + d)).arg(start[d]).arg(end[d]);
        auto* rangeCell = new QTableWidgetItem(text);
        Preferences()->updateFont(rangeCell, false);
        table->setItem(row, 0, zoneCell);
        table->setItem(row, 1, rangeCell);
        m_Cells << zoneCell << rangeCell;
        // The subject goes in twice to match the two cells, so one index serves both lists. The
        // third row's cells sit at 4 and 5, and so does its subject.
        m_CellSubjects << subject << subject;
        ++row;
    }
    // Cuts off rows left from a longer list and those reserved for skipped subjects. It comes
    // after the cell lists are filled, so a change of current row caused by the cut can already
    // find its subject.
    table->setRowCount(row);
    if (getCurrentSubject() == -1) {
        m_pUi->m_pFaceT->hide();
        m_pUi->m_pFaceCB->hide();
        m_pUi->m_pLimitW->hide();
    }
}

void CIntegratorDataDock::on_m_pSubjectTable_currentCellChanged(int row, int, int, int)
{
    // Only the dock's own widgets change here, so this runs under the guard too.
    Ui::CIntegratorDataDock& ui = *m_pUi;
    // The row argument tells just whether there is a current row; the subject itself comes from
    // the table's current cell.
    const qint64 subject = row < 0 ? -1 : getCurrentSubject();
    CIntegrator* integrator = getIntegrator();
    if (subject == -1 || !integrator) {
        ui.m_pFaceT->hide();
        ui.m_pFaceCB->hide();
        ui.m_pLimitW->hide();
        return;
    }
    ui.m_pFaceT->show();
    ui.m_pFaceCB->show();
    ui.m_pLimitW->show();
    {
        // Without the guard, showing the face would run the combo box slot as if the user had
        // chosen it.
        CLoadingGuard guard(this);
        ui.m_pFaceCB->setCurrentIndex(int(integrator->getSubjectFace(subject)));
    }
    refreshClipping(nullptr);
}

void CIntegratorDataDock::refreshClipping(const QSpinBox* untouched)
{
    CIntegrator* integrator = getIntegrator();
    const qint64 subject = getCurrentSubject();
    const CZone* zone = integrator && subject != -1 ? integrator->getSubjectZone(subject) : nullptr;
    const int normal = zone ? faceDirection(integrator->getSubjectFace(subject)) : -1;
    // With no subject, no zone or an unset face there are no in-face directions to show, so the
    // boxes keep what they had.
    if (normal < 0)
        return;
    Ui::CIntegratorDataDock& ui = *m_pUi;
    const IVector3D dimension = zone->getGridDimension();
    const IVector3D start = integrator->getSubjectIJKMin(subject);
    const IVector3D end = integrator->getSubjectIJKMax(subject);
    const int directions[2] = {(normal + 1) % 3, (normal + 2) % 3};
    QLabel* labels[2] = {ui.m_pMDirectionT, ui.m_pNDirectionT};
    QSpinBox* starts[2] = {ui.m_pMDirectionStartE, ui.m_pNDirectionStartE};
    QSpinBox* ends[2] = {ui.m_pMDirectionEndE, ui.m_pNDirectionEndE};
    CRangeSlider* sliders[2] = {ui.m_pMDirectionSlider, ui.m_pNDirectionSlider};
    CLoadingGuard guard(this);
    for (int k = 0; k < 2; ++k) {
        const int d = directions[k];
        labels[k]->setText(QStringLiteral("%1 [%2]").arg(letter(d)).arg(dimension[d]));
        // The range is set before the value because a spin box clamps to its current range: with
        // an old maximum of 5, a start of 8 would become 5. The start's maximum is the end and the
        // end's minimum is the start, so the boxes cannot cross.
        if (starts[k] != untouched) {
            starts[k]->setRange(1, int(end[d]));
            starts[k]->setValue(int(start[d]));
        }
        if (ends[k] != untouched) {
            ends[k]->setRange(int(start[d]), int(dimension[d]));
            ends[k]->setValue(int(end[d]));
        }
        sliders[k]->setRange(QPointF(1, double(dimension[d])));
        // The handles take their positions from the boxes, not from the model, so a box left
        // untouched and its handle still agree.
        sliders[k]->setHandleValue(0, double(starts[k]->value()));
        sliders[k]->setHandleValue(1, double(ends[k]->value()));
        sliders[k]->refreshSlider();
    }
}

void CIntegratorDataDock::changeLimit(bool isM, bool isStart, qint64 value)
{
    // Sliders and spin boxes both end up here, and the code below moves the partner widget in
    // turn. This test stops that echo from storing the value again.
    if (getIsLoading())
        return;
    CDravoSimulation* simulation = getSimulation();
    CIntegrator* integrator = getIntegrator();
    const qint64 subject = getCurrentSubject();
    const CZone* zone = integrator && subject != -1 ? integrator->getSubjectZone(subject) : nullptr;
    const int normal = zone ? faceDirection(integrator->getSubjectFace(subject)) : -1;
    if (!simulation || normal < 0)
        return;
    Ui::CIntegratorDataDock& ui = *m_pUi;
    const int d = isM ? (normal + 1) % 3 : (normal + 2) % 3;
    IVector3D start = integrator->getSubjectIJKMin(subject);
    IVector3D end = integrator->getSubjectIJKMax(subject);
    // A start stays between 1 and the end, an end between the start and the zone's size,
    // whatever a slider handle reports.
    if (isStart)
        start[d] = qBound<qint64>(1, value, end[d]);
    else
        end[d] = qBound<qint64>(start[d], value, zone->getGridDimension()[d]);
    const int stored = int(isStart ? start[d] : end[d]);
    QSpinBox* startBox = isM ? ui.m_pMDirectionStartE : ui.m_pNDirectionStartE;
    QSpinBox* endBox = isM ? ui.m_pMDirectionEndE : ui.m_pNDirectionEndE;
    CRangeSlider* slider = isM ? ui.m_pMDirectionSlider : ui.m_pNDirectionSlider;
    {
        CLoadingGuard guard(this);
        slider->setHandleValue(isStart ? 0 : 1, double(stored));
        slider->refreshSlider();
        if (isStart) {
            startBox->setValue(stored);
            // Moves the opposite box's bound along, so the next entry there is limited by the
            // value just stored. Its own value already satisfies the new bound and does not
            // change.
            endBox->setRange(stored, endBox->maximum());
        } else {
            endBox->setValue(stored);
            startBox->setRange(startBox->minimum(), stored);
        }
    }
    simulation->startItemsAction(QVector<const CItem*>{integrator});
    integrator->setSubjectLimit(subject, start, end);
    simulation->endAction(false);
    // Renews the range text in the table. The cells are replaced but the current row is kept, so
    // further edits go on with the same subject.
    refreshSubjectList();
}

void CIntegratorDataDock::SlotMMinChanged(double value)
{
    // Sliders report a double and the cast drops the fraction: 4.7 becomes 4. This holds for all
    // four slider slots.
    changeLimit(true, true, qint64(value));
}

void CIntegratorDataDock::SlotMMaxChanged(double value)
{
    changeLimit(true, false, qint64(value));
}

void CIntegratorDataDock::SlotNMinChanged(double value)
{
    changeLimit(false, true, qint64(value));
}

void CIntegratorDataDock::SlotNMaxChanged(double value)
{
    changeLimit(false, false, qint64(value));
}

void CIntegratorDataDock::on_m_pMDirectionStartE_valueChanged(int value)
{
    changeLimit(true, true, value);
}

void CIntegratorDataDock::on_m_pMDirectionEndE_valueChanged(int value)
{
    changeLimit(true, false, value);
}

void CIntegratorDataDock::on_m_pNDirectionStartE_valueChanged(int value)
{
    changeLimit(false, true, value);
}

void CIntegratorDataDock::on_m_pNDirectionEndE_valueChanged(int value)
{
    changeLimit(false, false, value);
}

void CIntegratorDataDock::on_m_pFaceCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    CDravoSimulation* simulation = getSimulation();
    CIntegrator* integrator = getIntegrator();
    const qint64 subject = getCurrentSubject();
    // Choosing the face already stored does nothing, which avoids an undo step without a change.
    // The combo box index is itself the face number.
    if (!simulation || !integrator || subject == -1 || integrator->getSubjectFace(subject) == index)
        return;
    simulation->startItemsAction(QVector<const CItem*>{integrator});
    integrator->setSubjectFace(subject, index);
    simulation->endAction(false);
    refreshSubjectList();
    refreshClipping(nullptr);
}

// ---------------------------------------------------------------- name and type

void CIntegratorDataDock::on_m_pNameE_editingFinished()
{
    const QString text = m_pUi->m_pNameE->text();
    // editingFinished also comes when the field merely loses focus, so an emptied field can arrive
    // here; it is not taken as a name.
    if (getIsLoading() || text.isEmpty())
        return;
    if (!renameItem(getIntegrator(), text))
        return;
    WidgetManager()->refreshDockTitle();
    refreshTitle();
}

void CIntegratorDataDock::on_m_pTypeCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    CDravoSimulation* simulation = getSimulation();
    CIntegrator* integrator = getIntegrator();
    if (!simulation || !integrator || integrator->getParameterInt(TypeKey, 0) == index)
        return;
    simulation->startItemsAction(QVector<const CItem*>{integrator});
    integrator->setParameter(TypeKey, (long long)index, 0LL);
    // Shows or hides the sub-type at once, because no updateData follows here. The stored sub-type
    // is left as it is and appears again when the type returns to 0.
    showSubType(index);
    simulation->endAction(false);
}

void CIntegratorDataDock::on_m_pSubTypeCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    CDravoSimulation* simulation = getSimulation();
    CIntegrator* integrator = getIntegrator();
    if (!simulation || !integrator || integrator->getParameterInt(SubTypeKey, 2) == index)
        return;
    simulation->startItemsAction(QVector<const CItem*>{integrator});
    integrator->setParameter(SubTypeKey, (long long)index, 2LL);
    simulation->endAction(false);
}

// ---------------------------------------------------------------- table commands

void CIntegratorDataDock::on_actionAdd_Zones_triggered()
{
    CDravoSimulation* simulation = getSimulation();
    CIntegrator* integrator = getIntegrator();
    // The mode is tested here because the action comes from the context menu, which enablePanel
    // does not disable.
    if (!simulation || !integrator || simulation->getOpenSimulation() != OpenSimulationEdit)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    CCheckList dialog;
    dialog.setWindowTitle(tr("Check zones to add to integrator"));
    dialog.initializeList(true, getSimulationId(), viewId, tr("Check zones to add to integrator"),
                          QVector<long long>{DravoMask::Zones}, QVector<long long>(), QVector<long long>());
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The check list returns ids of selectables in the active view, while subjects refer to items,
    // so the ids are translated using the same view id the list was built with.
    const QVector<qint64> zones = simulation->getItemIdFromSelectableIdList(dialog.getResultIds(), viewId);
    m_pUi->m_pSubjectTable->clearSelection();
    simulation->startItemsAction(QVector<const CItem*>{integrator});
    // One new subject per chosen zone, with no test for zones already in use, so a zone can have
    // several subjects, for example one for each of two faces. The loop lies within one action, so
    // a single undo takes back the whole choice.
    for (qint64 zone : zones)
        integrator->setSubjectZoneId(integrator->createSubject(), zone);
    simulation->endAction(false);
    refreshSubjectList();
}

void CIntegratorDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64)
{
    CDravoSimulation* simulation = getSimulation();
    CIntegrator* integrator = getIntegrator();
    if (!simulation || !integrator || simulation->getOpenSimulation() != OpenSimulationEdit)
        return;
    // Subject ids are gathered before anything is deleted, as they can be found just while the
    // cells exist. A fully selected row delivers two cells with the same subject, and the contains
    // test keeps it from being deleted twice.
    QVector<qint64> subjects;
    for (QTableWidgetItem* cell : items) {
        const int index = m_Cells.indexOf(cell);
        if (index >= 0 && !subjects.contains(m_CellSubjects.at(index)))
            subjects.append(m_CellSubjects.at(index));
    }
    simulation->startItemsAction(QVector<const CItem*>{integrator});
    m_pUi->m_pSubjectTable->clearSelection();
    for (qint64 subject : subjects)
        integrator->deleteSubject(subject);
    simulation->endAction(false);
    refreshSubjectList();
}

void CIntegratorDataDock::SlotMouseRelease(Qt::MouseButton button, qint64)
{
    if (button != Qt::RightButton)
        return;
    QMenu menu;
    menu.addAction(m_pUi->actionAdd_Zones);
    // The menu triggers the chosen action, which runs its slot.
    Prompt().menu(&menu, QCursor::pos());
}

void CIntegratorDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---------------------------------------------------------------- frame

void CIntegratorDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // Double clicks on other kinds of selectable are ignored; an integrator goes through the list
    // version, so both signals open the dock in the same way.
    if (selectable && selectable->getMask() == DravoMask::Integrators)
        SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

void CIntegratorDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsAvailable() || selectables.isEmpty() || !selectables.first())
        return;
    const qint64 simulationId = selectables.first()->getSimulationId();
    QVector<SDockObject> objects;
    if (!findDravoSimulation(simulationId) || !dockObjectsOf(selectables, &objects))
        return;
    // A rebuild keeps the current row, so without this the new integrator would open on the row
    // last used for the previous one. It must come before openOn.
    m_pUi->m_pSubjectTable->setCurrentCell(-1, -1);
    openOn(simulationId, objects);
}

bool CIntegratorDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    return itemObjectOf(selectable, DravoMask::Integrators, object);
}

void CIntegratorDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !findDravoSimulation(selectable->getSimulationId()))
        return;
    const qint64 simulationId = selectable->getSimulationId();
    const qint64 itemId = selectable->getItemId();
    if (selectable->getMask() == DravoMask::Integrators) {
        // Matches on the item id, so the integrator is dropped from the dock's objects whether or
        // not it is the one on view.
        forgetObjects(simulationId, [itemId](const SDockObject& object) { return object.itemId == itemId; });
        return;
    }
    const CIntegrator* integrator = getIntegrator();
    if (simulationId != getSimulationId() || !integrator)
        return;
    // The selectables of a zone's parts carry its item id and selectables are also
    // rebuilt, so the subjects go only once the item itself is gone, looked at when
    // the deletion under way has ended.
    refreshSubjectList();
    // Just the first entry queues a call, and later ones join the same list: three selectables
    // deleted in a row give one call that handles three entries. Ids are stored rather than
    // pointers, since the integrator may itself be gone by then.
    const bool first = m_GoneItems.isEmpty();
    m_GoneItems.append({simulationId, integrator->getId(), itemId});
    if (first)
        QMetaObject::invokeMethod(this, &CIntegratorDataDock::dropSubjectsOfGoneItems, Qt::QueuedConnection);
}

void CIntegratorDataDock::dropSubjectsOfGoneItems()
{
    const QVector<SGoneItem> gone = m_GoneItems;
    // Emptied before the work starts, so that an entry added meanwhile finds an empty list and
    // queues its own call.
    m_GoneItems.clear();
    bool changed = false;
    for (const SGoneItem& entry : gone) {
        CDravoSimulation* simulation = findDravoSimulation(entry.simulationId);
        // An item that can still be found had its selectable rebuilt or lost just a part, so its
        // subjects stay.
        if (!simulation || simulation->getItem(entry.itemId, -1))
            continue;
        // The integrator noted at the time is used, not the one shown now, because the user may
        // have opened another before this call ran.
        auto* integrator = dynamic_cast<CIntegrator*>(simulation->getItem(entry.integratorId, -1));
        if (!integrator)
            continue;
        for (qint64 subject : integrator->getSubParameterIdList(QStringLiteral("Subject")))
            if (integrator->getSubjectZoneId(subject) == entry.itemId) {
                integrator->deleteSubject(subject);
                changed = true;
            }
    }
    if (changed && getIntegrator())
        refreshSubjectList();
}

void CIntegratorDataDock::SlotRefreshAll()
{
    // A hidden dock skips the reload and keeps its old widget contents.
    if (isVisible())
        updateData();
}

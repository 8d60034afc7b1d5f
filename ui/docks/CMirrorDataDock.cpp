/*
 * Mirrors the selected items by a matrix with one negated axis, chosen in a combo box whose index
 * 0, 1 or 2 is also the matrix axis. A change of the box refreshes the preview through the base
 * class unless m_bIsUpdating says that the code itself is filling the field. Applying stores the
 * index with the state saver, and initializeData reads it back after setting the defaults.
 */
#include "ui/docks/CMirrorDataDock.h"

#include "ui_CMirrorDataDock.h"

#include "core/CTransform.h"
#include "framework/CPreferences.h"
#include "framework/CStateSaver.h"

#include <QDataStream>

namespace
{
// The state saver's key of the mirror dock.
constexpr qint64 MirrorStateKey = 2;
} // namespace

CMirrorDataDock::CMirrorDataDock(QWidget* parent) : CTransformDataDock(parent), m_pUi(new Ui::CMirrorDataDock)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
}

CMirrorDataDock::~CMirrorDataDock()
{
    delete m_pUi;
}

void CMirrorDataDock::setSelectableList(const QVector<ISelectable*>& selectables)
{
    CTransformDataDock::setSelectableList(selectables);
    showTransform(true);
}

void CMirrorDataDock::initializeData()
{
    m_bIsUpdating = true;
    // Y Plane until a plane is stored.
    m_pUi->m_pMirrorPlaneCB->setCurrentIndex(1);
    showTransform(false);
    // The flag must be down before loadState, which shows the preview only when no update is
    // running.
    m_bIsUpdating = false;
    loadState();
}

void CMirrorDataDock::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The index is written as a qint64 because loadState reads that width; changing one side alone
    // would break the stored state.
    stream << qint64(m_pUi->m_pMirrorPlaneCB->currentIndex());
    StateSaver()->Save(MirrorStateKey, bytes);
}

void CMirrorDataDock::loadState()
{
    QByteArray bytes;
    if (!storedInputs(MirrorStateKey, &bytes))
        return;
    QDataStream stream(bytes);
    qint64 index = -1;
    stream >> index;
    // A stream that ends early or an index outside 0 to 2 leaves the box at its current plane.
    if (stream.status() == QDataStream::Ok && index >= 0 && index < 3)
    {
        // The former flag is put back rather than cleared, so a caller that is itself updating
        // stays so.
        const bool updating = m_bIsUpdating;
        m_bIsUpdating = true;
        m_pUi->m_pMirrorPlaneCB->setCurrentIndex(int(index));
        m_bIsUpdating = updating;
    }
    if (!m_bIsUpdating)
        showTransform(true);
}

CTransform CMirrorDataDock::buildTransform() const
{
    DMatrix4x4 matrix;
    // A combo box without a current entry reports -1, which the bound turns into 0. Index 1
    // negates y, so the point (2, 3, 4) goes to (2, -3, 4).
    const int axis = qBound(0, m_pUi->m_pMirrorPlaneCB->currentIndex(), 2);
    matrix(axis, axis) = -1.0;
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

void CMirrorDataDock::on_m_pApplyB_clicked()
{
    // Without a simulation the dock stays open and stores nothing.
    if (!applyTransform())
        return;
    saveState();
    hideDock();
}

void CMirrorDataDock::on_m_pCancelB_clicked()
{
    hideDock();
}

void CMirrorDataDock::on_m_pMirrorPlaneCB_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    if (!m_bIsUpdating)
        showTransform(true);
}

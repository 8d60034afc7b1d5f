/*
 * Shows the vector settings of a selection and writes each change straight to it.
 * setViewSimulationId must run first: it takes the selection, keeps the settings of each drawable
 * and fills the widgets. From then on the value slots pass through applyToSelection, which
 * m_bUpdate silences while the dialog itself sets the widgets. Rejecting writes the kept values
 * back to the drawables, while OK only closes because the changes are already in place.
 */
#include "ui/dialogs/CVectorDialog.h"
#include "ui_CVectorDialog.h"

#include "framework/CDrawableManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "selection/CSelectable.h"
#include "view/CDrawable.h"

#include <utility>

namespace
{
// A setting still unknown: none read yet, or the "not set" marker.
template <class T> bool unknown(T value)
{
    return value == T(-1) || value == T(999999);
}
}

CVectorDialog::CVectorDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CVectorDialog)
{
    m_bUpdate = true;
    m_pUi->setupUi(this);
    m_bUpdate = false;
}

CVectorDialog::~CVectorDialog()
{
    delete m_pUi;
}

void CVectorDialog::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    // An unknown simulation leaves the previous selection, kept values and widgets as they were.
    if (!SimulationManager()->getSimulation(simulationId))
        return;
    m_Selection = SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
    // Without this, showing one selectable's values below would write them to the whole selection
    // through the value slots.
    m_bUpdate = true;
    double body = -1.0;
    double head = -1.0;
    qint64 plane = -1;
    qint64 skip = -1;
    m_Kept.clear();
    for (ISelectable* s : qAsConst(m_Selection))
    {
        const CSelectable* selectable = dynamic_cast<const CSelectable*>(s);
        if (!selectable)
            continue;
        // Kept per drawable rather than per selectable, so drawables with differing values each
        // get their own back.
        for (const CDrawable* drawable : selectable->getDrawableList(false))
            m_Kept.append({drawable->getDrawableId(), drawable->getVectorHeadScale(), drawable->getVectorBodyScale(),
                           drawable->getVectorPlane(), drawable->getVectorSkip()});
        // Each setting shows the first known value in the selection: head scales of -1, 999999,
        // 2.5 and 3.0 show 2.5.
        if (unknown(head))
            head = selectable->getVectorHeadScale();
        if (unknown(body))
            body = selectable->getVectorBodyScale();
        if (unknown(plane))
            plane = selectable->getVectorPlane();
        if (unknown(skip))
            skip = selectable->getVectorSkip();
    }
    // Settings unknown throughout the selection show a scale of 1.0, plane index 0 or skip 0;
    // these defaults are only displayed, not written.
    m_pUi->m_pHeadScaleE->setValue(unknown(head) ? 1.0 : head);
    m_pUi->m_pBodyScaleE->setValue(unknown(body) ? 1.0 : body);
    m_pUi->m_pProjectPlaneCB->setCurrentIndex(unknown(plane) ? 0 : int(plane));
    m_pUi->m_pSkipE->setValue(unknown(skip) ? 0 : int(skip));
    m_bUpdate = false;
}

template <class Setter> void CVectorDialog::applyToSelection(Setter setter)
{
    if (m_bUpdate)
        return;
    for (ISelectable* s : qAsConst(m_Selection))
    {
        if (CSelectable* selectable = dynamic_cast<CSelectable*>(s))
            setter(selectable);
    }
    // One repaint after the whole selection has been changed.
    WidgetManager()->refreshView(-1, true, false);
}

void CVectorDialog::on_m_pBodyScaleE_valueChanged(double value)
{
    applyToSelection([value](CSelectable* s) { s->setVectorBodyScale(value, false); });
}

void CVectorDialog::on_m_pHeadScaleE_valueChanged(double value)
{
    applyToSelection([value](CSelectable* s) { s->setVectorHeadScale(value, false); });
}

void CVectorDialog::on_m_pSkipE_valueChanged(int value)
{
    applyToSelection([value](CSelectable* s) { s->setVectorSkip(value, false); });
}

void CVectorDialog::on_m_pProjectPlaneCB_currentIndexChanged(int index)
{
    applyToSelection([index](CSelectable* s) { s->setVectorPlane(index, false); });
}

void CVectorDialog::on_m_pOKB_clicked()
{
    accept();
}

void CVectorDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CVectorDialog::reject()
{
    // Emptying m_Kept makes a second reject restore nothing.
    const QVector<SKept> kept = std::exchange(m_Kept, {});
    for (const SKept& entry : kept)
    {
        // Looked up again by id, because a drawable may have gone since the selection was taken;
        // such entries are skipped.
        IDrawable* item = DrawableManager()->getDrawable(entry.drawableId);
        CDrawable* drawable = item ? item->asDrawable() : nullptr;
        if (!drawable)
            continue;
        drawable->setVectorHeadScale(entry.headScale);
        drawable->setVectorBodyScale(entry.bodyScale);
        drawable->setVectorPlane(entry.plane);
        drawable->setVectorSkip(entry.skip);
        drawable->setVectorOutdated();
    }
    if (!kept.isEmpty())
        WidgetManager()->refreshView(-1, true, false);
    // The base class is named explicitly, since a plain reject() would call this override again.
    QDialog::reject();
}

/*
 * Answers the selectable interface from public fields that a test writes directly, so no scene or
 * simulation is needed behind it. Selection and highlight changes go through setters that also
 * report to SceneRevision, while the input hooks share one private function that logs the call and
 * gives the answer the test chose. Chains of selectables are built by linking m_pParent, which
 * getSelectableAbove follows upwards.
 */
#pragma once

#include "framework/ISelectable.h"
#include "framework/SceneRevision.h"

#include <QStringList>

// Test double of a selectable: ids, masks and ranges set by the test; it
// matches identification bytes equal to its own.
class CTestSelectable : public ISelectable
{
public:
    // Takes only the ids and the mask; everything else starts from the defaults below and is
    // changed by writing the field.
    CTestSelectable(qint64 selectableId, qint64 viewId, qint64 simulationId, qint64 itemId = -1, qint64 mask = 1)
        : m_nSelectableId(selectableId), m_nViewId(viewId), m_nSimulationId(simulationId), m_nItemId(itemId),
          m_nMask(mask)
    {}

    void setIsValid(bool valid) override { m_bValid = valid; }
    QByteArray saveIdentification() const override { return m_Identification; }
    bool isMatchIdentification(const QByteArray& bytes) const override { return bytes == m_Identification; }
    bool getIsMainSelectable() const override { return m_bMain; }
    bool getIsSelected() const override { return m_bSelected; }
    bool getIsHighlighted() const override { return m_bHighlighted; }
    // Itself (as the base gives it), then what the parent set by the test lists with force.
    QVector<ISelectable*> getSelectableAbove(qint64 mask, bool force) override
    {
        QVector<ISelectable*> list = ISelectable::getSelectableAbove(mask, force);
        // Being detached ends the walk only for an unforced call on this object. The parent is
        // asked with force, so a detached parent still lists its own parents: with X under
        // detached A under B, an unforced call on X reaches B, but one on A stops at A. The links
        // must not form a loop, or the recursion has no end.
        if (m_pParent && !(m_bDetached && !force))
            list += m_pParent->getSelectableAbove(mask, true);
        return list;
    }
    // As a selectable does, a change bumps the selection's revision.
    void setIsSelected(bool selected) override
    {
        // Setting the value it already has leaves the revision alone. Writing m_bSelected directly
        // skips the bump too.
        if (selected != m_bSelected)
            SceneRevision::touchSelection(this);
        m_bSelected = selected;
    }
    void setIsHighlighted(bool highlighted) override
    {
        // Highlighting has no revision of its own; it counts as a change of the selection.
        if (highlighted != m_bHighlighted)
            SceneRevision::touchSelection(this);
        m_bHighlighted = highlighted;
    }
    QString getStatusbarString() const override { return m_StatusbarString; }
    void doubleClicked() override { ++m_nDoubleClicks; }
    bool getIsFlagB() const override { return m_bFlagB; }
    // The hooks ignore their event, so a test may pass a null pointer.
    bool keyPressHook(QKeyEvent*) override { return hook("keyPress"); }
    bool keyReleaseHook(QKeyEvent*) override { return hook("keyRelease"); }
    bool mousePressHook(QMouseEvent*) override { return hook("mousePress"); }
    bool mouseMoveHook(QMouseEvent*) override { return hook("mouseMove"); }
    bool mouseReleaseHook(QMouseEvent*) override { return hook("mouseRelease"); }
    bool mouseDoubleClickHook(QMouseEvent*) override { return hook("mouseDoubleClick"); }
    bool wheelHook(QWheelEvent*) override { return hook("wheel"); }
    // The flag makes no difference here: both values give the same list.
    QVector<CDrawable*> getDrawableList(bool) const override { return m_pDrawableList; }
    qint64 getMask() const override { return m_nMask; }
    qint64 getBaseMask() const override { return m_nBaseMask; }
    qint64 getSimulationId() const override { return m_nSimulationId; }
    qint64 getViewId() const override { return m_nViewId; }
    void setViewId(qint64 viewId) override { m_nViewId = viewId; }
    qint64 getItemId() const override { return m_nItemId; }
    qint64 getSelectableId() const override { return m_nSelectableId; }
    QVector<qint64> getVariableIdList() const override { return m_nVariableIdList; }
    DVector3D getXYZMinimum() const override { return m_Minimum; }
    DVector3D getXYZMaximum() const override { return m_Maximum; }
    QPointF getColormapRange(bool) const override { return m_ColormapRange; }
    QVector<qint64> getAnalyzeDataFilterList() const override { return m_nDataFilterList; }

    qint64 m_nSelectableId;
    qint64 m_nViewId;
    qint64 m_nSimulationId;
    qint64 m_nItemId;
    qint64 m_nMask;
    qint64 m_nBaseMask = 0;
    bool m_bValid = true;
    bool m_bMain = false;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    // Not owned: it is never deleted here and must stay alive while getSelectableAbove may be
    // called.
    ISelectable* m_pParent = nullptr;
    bool m_bDetached = false;
    QByteArray m_Identification;
    QVector<qint64> m_nVariableIdList;
    QVector<qint64> m_nDataFilterList;
    DVector3D m_Minimum;
    DVector3D m_Maximum;
    QPointF m_ColormapRange;
    QString m_StatusbarString;
    int m_nDoubleClicks = 0;
    // Whether the selectable takes view input first, and whether its hooks consume it.
    bool m_bFlagB = false;
    bool m_bConsumeInput = false;
    // The hooks called, in order.
    QStringList m_Hooks;
    QVector<CDrawable*> m_pDrawableList;

private:
    // Logs the name whether or not the input is consumed, so m_Hooks shows each hook call that
    // arrived; a press and a release of a key leave "keyPress", "keyRelease".
    bool hook(const QString& name)
    {
        m_Hooks.append(name);
        return m_bConsumeInput;
    }
};

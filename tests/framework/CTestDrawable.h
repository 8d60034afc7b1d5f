/*
 * Gives code that works on drawables a fixed list of selectables and a visible flag, and remembers
 * how the list was asked for. The remaining overrides do nothing or return constants, apart from
 * the drawable id, which is stored.
 */
#pragma once

#include "framework/IDrawable.h"

// Test double of a drawable: stands for the selectables the test gives it.
class CTestDrawable : public IDrawable
{
public:
    explicit CTestDrawable(QVector<ISelectable*> selectables, bool visible = true)
        : m_pSelectableList(std::move(selectables)), m_bVisible(visible)
    {
    }

    void startDelete() override {}
    void prepareArrays() override {}
    qint64 getDrawableId() const override { return m_nId; }
    void setDrawableId(qint64 id) override { m_nId = id; }
    qint64 getViewId() const override { return 0; }
    void setViewId(qint64) override {}
    qint64 getSimulationId() const override { return 0; }
    // The mask does not filter the list; a test checks the mask that was passed through
    // m_nLastMask instead.
    QVector<ISelectable*> getSelectableList(qint64 mask, bool force) const override
    {
        m_nLastMask = mask;
        m_bLastForce = force;
        return m_pSelectableList;
    }
    bool getVisible() const override { return m_bVisible; }
    void setVisible(bool visible) override { m_bVisible = visible; }
    qint64 getScalarVariable() const override { return -1; }
    void setScalarVariable(qint64) override {}
    qint64 getVectorVariable() const override { return -1; }
    void setVectorVariable(qint64) override {}
    qint64 getThresholdVariable() const override { return -1; }
    void setThresholdVariable(qint64) override {}
    void setGeometryOutdated() override {}
    void setSolutionOutdated() override {}
    void setThresholdOutdated() override {}
    void setVectorOutdated() override {}
    void setContourOutdated() override {}

    // The drawable does not delete these, so the test must keep them alive as long as they are
    // used.
    QVector<ISelectable*> m_pSelectableList;
    bool m_bVisible;
    qint64 m_nId = 0;
    // The arguments of the last getSelectableList call.
    mutable qint64 m_nLastMask = 0;
    // Mutable because getSelectableList is const and still has to record its arguments.
    mutable bool m_bLastForce = false;
};

#pragma once

#include "framework/CDrawableManager.h"
#include "framework/IDrawable.h"

// Test double of a drawable: stands for the selectables the test gives it and
// records, one letter each, which of its parts were marked outdated. It leaves
// the drawable manager when deleted or told to delete, as the view's drawables do.
class CTestDrawable : public IDrawable
{
public:
    explicit CTestDrawable(QVector<ISelectable*> selectables, bool visible = true)
        : m_pSelectableList(std::move(selectables)), m_bVisible(visible)
    {
    }
    // A drawable that registers itself under a view and a simulation.
    CTestDrawable(qint64 id, qint64 viewId, qint64 simulationId)
        : m_nId(id), m_nViewId(viewId), m_nSimulationId(simulationId)
    {
        DrawableManager()->addDrawable(viewId, simulationId, this);
    }
    ~CTestDrawable() override { DrawableManager()->removeDrawable(this); }

    void startDelete() override { DrawableManager()->removeDrawable(this); }
    void prepareArrays() override {}
    qint64 getDrawableId() const override { return m_nId; }
    void setDrawableId(qint64 id) override { m_nId = id; }
    qint64 getViewId() const override { return m_nViewId; }
    void setViewId(qint64 viewId) override { m_nViewId = viewId; }
    qint64 getSimulationId() const override { return m_nSimulationId; }
    QVector<ISelectable*> getSelectableList(qint64 mask, bool force) const override
    {
        m_nLastMask = mask;
        m_bLastForce = force;
        return m_pSelectableList;
    }
    bool getVisible() const override { return m_bVisible; }
    void setVisible(bool visible) override { m_bVisible = visible; }
    qint64 getScalarVariable() const override { return m_nScalar; }
    void setScalarVariable(qint64 id) override { m_nScalar = id; }
    qint64 getVectorVariable() const override { return m_nVector; }
    void setVectorVariable(qint64 id) override { m_nVector = id; }
    qint64 getThresholdVariable() const override { return m_nThreshold; }
    void setThresholdVariable(qint64 id) override { m_nThreshold = id; }
    void setGeometryOutdated() override { m_Outdated += "G"; }
    void setSolutionOutdated() override { m_Outdated += "S"; }
    void setThresholdOutdated() override { m_Outdated += "T"; }
    void setVectorOutdated() override { m_Outdated += "V"; }
    void setContourOutdated() override { m_Outdated += "C"; }
    ColormapRangeSource_e getColormapRangeSource() const override { return m_nRangeSource; }
    QPointF getColormapBaseRange() const override { return m_ColormapRange; }
    QPointF updateColormapRange() override { return m_ShownRange; }
    void setColormapValueRange(const QPointF& range, ColormapRangeSource_e source) override
    {
        m_ColormapRange = range;
        m_nRangeSource = source;
    }

    QVector<ISelectable*> m_pSelectableList;
    bool m_bVisible = true;
    qint64 m_nId = 0;
    qint64 m_nViewId = 0;
    qint64 m_nSimulationId = 0;
    qint64 m_nScalar = -1;
    qint64 m_nVector = -1;
    qint64 m_nThreshold = -1;
    // Letters of the outdated parts, in call order: G, S, T, V, C.
    QString m_Outdated;
    // The colormap range, where it came from, and the range of the values shown.
    ColormapRangeSource_e m_nRangeSource = ColormapRangeTyped;
    QPointF m_ColormapRange{0, 1};
    QPointF m_ShownRange{1, 0};
    // The arguments of the last getSelectableList call.
    mutable qint64 m_nLastMask = 0;
    mutable bool m_bLastForce = false;
};

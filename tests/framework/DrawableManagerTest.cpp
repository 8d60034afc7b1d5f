#include "framework/CDrawableManager.h"
#include "framework/IDrawable.h"

#include <gtest/gtest.h>

namespace
{
// A drawable that registers itself as the view's drawables do and counts outdating.
class CFakeDrawable : public IDrawable
{
public:
    CFakeDrawable(qint64 id, qint64 viewId, qint64 simulationId)
        : m_nId(id), m_nViewId(viewId), m_nSimulationId(simulationId)
    {
        DrawableManager()->addDrawable(viewId, simulationId, this);
    }
    ~CFakeDrawable() override { DrawableManager()->removeDrawable(this); }

    void startDelete() override { DrawableManager()->removeDrawable(this); }
    void prepareArrays() override {}
    qint64 getDrawableId() const override { return m_nId; }
    void setDrawableId(qint64 id) override { m_nId = id; }
    qint64 getViewId() const override { return m_nViewId; }
    void setViewId(qint64 viewId) override { m_nViewId = viewId; }
    qint64 getSimulationId() const override { return m_nSimulationId; }
    QVector<ISelectable*> getSelectableList(qint64, bool) const override { return {}; }
    bool getVisible() const override { return true; }
    void setVisible(bool) override {}
    qint64 getScalarVariable() const override { return m_nScalar; }
    void setScalarVariable(qint64 id) override { m_nScalar = id; }
    qint64 getVectorVariable() const override { return m_nVector; }
    void setVectorVariable(qint64 id) override { m_nVector = id; }
    qint64 getThresholdVariable() const override { return -1; }
    void setThresholdVariable(qint64) override {}
    void setGeometryOutdated() override { m_Outdated += "G"; }
    void setSolutionOutdated() override { m_Outdated += "S"; }
    void setThresholdOutdated() override { m_Outdated += "T"; }
    void setVectorOutdated() override { m_Outdated += "V"; }
    void setContourOutdated() override { m_Outdated += "C"; }

    qint64 m_nId;
    qint64 m_nViewId;
    qint64 m_nSimulationId;
    qint64 m_nScalar = -1;
    qint64 m_nVector = -1;
    QString m_Outdated;
};

class DrawableManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { DrawableManager()->reset(); }
    void TearDown() override { DrawableManager()->reset(); }
};
}

TEST_F(DrawableManagerTest, IndexesByViewAndSimulationAndKeepsViews)
{
    CFakeDrawable first(11, 2, 7);
    auto* second = new CFakeDrawable(12, 2, 9);
    CDrawableManager& manager = *DrawableManager();

    EXPECT_EQ(manager.getDrawableItems(2, -1), (QVector<IDrawable*>{&first, second}));
    EXPECT_EQ(manager.getDrawableItems(2, 9), QVector<IDrawable*>{second});
    EXPECT_EQ(manager.getDrawableItemsId(2, 9), QVector<qint64>{12});
    EXPECT_TRUE(manager.getDrawableItemsId(2, -1).isEmpty());
    EXPECT_EQ(manager.getDrawable(2, -1, 11), nullptr);
    EXPECT_EQ(manager.getDrawable(2, 7, 11), &first);
    EXPECT_EQ(manager.getDrawable(2, 9, 11), nullptr);
    EXPECT_TRUE(manager.getDrawableItems(3, -1).isEmpty());

    delete second;
    EXPECT_TRUE(manager.getDrawableItemsId(2, 9).isEmpty());
    EXPECT_EQ(manager.getDrawableItemsId(2, 7), QVector<qint64>{11});
    EXPECT_EQ(manager.getDrawable(12), nullptr);

    first.startDelete();
    EXPECT_TRUE(manager.getDrawableItems(2, -1).isEmpty());
    EXPECT_EQ(manager.getDrawable(11), nullptr);
    // The destructor's second removal finds nothing and changes nothing.
}

TEST_F(DrawableManagerTest, MoveDrawableAppendsInNewView)
{
    CFakeDrawable a(1, 2, 7);
    CFakeDrawable b(2, 4, 7);
    DrawableManager()->moveDrawable(&a, 4);
    EXPECT_EQ(a.getViewId(), 4);
    EXPECT_TRUE(DrawableManager()->getDrawableItems(2, -1).isEmpty());
    EXPECT_EQ(DrawableManager()->getDrawableItems(4, 7), (QVector<IDrawable*>{&b, &a}));
    EXPECT_EQ(DrawableManager()->getDrawable(1), &a);
}

TEST_F(DrawableManagerTest, RefreshAndVariableLookups)
{
    CFakeDrawable a(1, 2, 7);
    CFakeDrawable b(2, 5, 7);
    a.setScalarVariable(40);
    b.setVectorVariable(40);
    EXPECT_EQ(DrawableManager()->getVariableDrawables(40), (QVector<IDrawable*>{&a, &b}));
    EXPECT_TRUE(DrawableManager()->getVariableDrawables(41).isEmpty());

    DrawableManager()->refreshDrawables(9);
    EXPECT_EQ(a.m_Outdated, QString());
    DrawableManager()->refreshDrawables(5);
    EXPECT_EQ(a.m_Outdated, QString());
    EXPECT_EQ(b.m_Outdated, QString("GSTVC"));
    DrawableManager()->refreshDrawables(-1);
    EXPECT_EQ(a.m_Outdated, QString("GSTVC"));
    EXPECT_EQ(b.m_Outdated, QString("GSTVCGSTVC"));
}

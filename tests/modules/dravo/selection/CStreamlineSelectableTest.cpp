/*
 * Exercises the streamline objects of a simulation in view 1, from creation through display to
 * saving and loading. Each test makes its objects through create(), which goes through the
 * simulation and the selectable manager, so both know the object. Display state then travels as
 * bytes: one object or the whole simulation writes them, another state takes them in, and the
 * seeds, lines, switches and direction are compared. Loads that must be refused are followed by a
 * check that the earlier state is still there.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CScriptedPrompt.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"
#include "view/CDrawable.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
class CStreamlineSelectableTest : public CDravoSimulationFixture
{
protected:
    // The list is read through m_pSimulation, so the streamlines have to go before the base class
    // tears the fixture down.
    void TearDown() override
    {
        for (CStreamlineSelectable* streamline : m_pSimulation->getStreamlineList(1))
            delete streamline;
        CDravoSimulationFixture::TearDown();
    }
    // createStreamline() yields an id, which the manager turns into the object. The cast gives
    // null for an object of another type, and a gtest ASSERT cannot be used in a function that
    // returns a value, so callers assert the result themselves.
    CStreamlineSelectable* create() const
    {
        return dynamic_cast<CStreamlineSelectable*>(
            SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createStreamline(1, false)));
    }
    // Returns the list by value, so a result already taken does not follow later changes to the
    // object.
    static QVector<DVector3D> seeds(const CStreamlineSelectable* s) { return s->getSeedList(); }
};
} // namespace

TEST_F(CStreamlineSelectableTest, ANewObjectIsSelectedAndCountsItsSeeds)
{
    CStreamlineSelectable* streamline = create();
    ASSERT_TRUE(streamline);
    EXPECT_EQ(streamline->getMask(), 524288);
    EXPECT_EQ(streamline->getItemId(), -1);
    EXPECT_EQ(streamline->getBaseMask(), 5);
    EXPECT_EQ(streamline->getColumnCount(), 2);
    EXPECT_EQ(streamline->getStatusbarString(), "Streamlines - Seed amount: 0");
    // Nothing here selects the object: creating it is enough to make it the only selected one.
    EXPECT_EQ(SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1),
              QVector<ISelectable*>{streamline});
    for (int i = 0; i < 3; ++i)
        streamline->addSeed(DVector3D(i, 0, 0));
    EXPECT_EQ(streamline->getColumnText(0), "Streamlines");
    EXPECT_EQ(streamline->getColumnText(1), "Seed amount: 3");
    // With two columns, index 2 is past the end and gives an empty text.
    EXPECT_EQ(streamline->getColumnText(2), QString());
    EXPECT_EQ(streamline->getStatusbarString(), "Streamlines - Seed amount: 3");
    EXPECT_TRUE(streamline->isMatchIdentification(streamline->saveIdentification()));
}

TEST_F(CStreamlineSelectableTest, HidingHidesBothAndSeedsFollowTheirSwitch)
{
    CStreamlineSelectable* streamline = create();
    ASSERT_TRUE(streamline);
    // Index 0 holds the lines and index 1 the seeds; the checks below depend on that order.
    const QVector<CDrawable*> drawables = streamline->getDrawableList(false);
    ASSERT_EQ(drawables.size(), 2);
    streamline->setVisible(false, false);
    EXPECT_FALSE(drawables.at(0)->getVisible());
    EXPECT_FALSE(drawables.at(1)->getVisible());
    // The switch is turned off while everything is hidden, so showing the object again must bring
    // back the lines alone.
    streamline->setShowSeeds(false);
    streamline->setVisible(true, false);
    EXPECT_TRUE(drawables.at(0)->getVisible());
    EXPECT_FALSE(drawables.at(1)->getVisible());
    streamline->setShowSeeds(true);
    // The seeds are checked only after this update, so the test promises nothing about their
    // visibility right after setShowSeeds().
    streamline->updateSeedDrawable();
    EXPECT_TRUE(drawables.at(1)->getVisible());
}

TEST_F(CStreamlineSelectableTest, DisplayBytesReplaceTheSeedsAndDropTheLines)
{
    CStreamlineSelectable* source = create();
    ASSERT_TRUE(source);
    source->addSeed(DVector3D(1, 2, 3));
    source->addSeed(DVector3D(4, 5, 6));
    source->setShowSeeds(false);
    const QByteArray bytes = source->saveDispToByteArray();
    CByteReader reader(bytes);
    qint64 count = 0;
    // The bytes open with the number of drawables, 2 here, which a load compares before it takes
    // anything over.
    ASSERT_TRUE(reader.read(count));
    EXPECT_EQ(count, 2);

    CStreamlineSelectable* target = create();
    ASSERT_TRUE(target);
    target->addSeed(DVector3D(9, 9, 9));
    // The target gets a seed and a line of its own, so the load has something to replace and to
    // drop.
    target->updateStreamlineDrawable({{{DVector3D(9, 9, 9), {1, 0}}}});
    ASSERT_TRUE(target->loadDispFromByteArray(bytes, 1.0));
    EXPECT_EQ(seeds(target), QVector<DVector3D>({DVector3D(1, 2, 3), DVector3D(4, 5, 6)}));
    // The loaded seeds have ids 1 and 2 although the target already held a seed: they are not
    // numbered on from it.
    EXPECT_EQ(target->getSeedIdList(), QVector<qint64>({1, 2}));
    EXPECT_FALSE(target->getShowSeeds());
    EXPECT_TRUE(target->getLineList().isEmpty());
    // The same bytes again change nothing; another drawable count is refused.
    EXPECT_TRUE(target->loadDispFromByteArray(bytes, 1.0));
    EXPECT_EQ(seeds(target).size(), 2);
    CByteWriter wrong;
    // Same order of fields as a saved display without a direction, but with a count of 3 where 2
    // is expected.
    wrong << qint64(3) << QByteArray() << QByteArray() << true;
    EXPECT_FALSE(target->loadDispFromByteArray(wrong.bytes(), 1.0));
    EXPECT_EQ(seeds(target).size(), 2);

    // A duplicate takes over the seeds and the seed switch, which was turned off above and so
    // differs from a new object's state.
    auto* copy = dynamic_cast<CStreamlineSelectable*>(source->createDuplicate(1, -1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(seeds(copy), seeds(source));
    EXPECT_FALSE(copy->getShowSeeds());
}

TEST_F(CStreamlineSelectableTest, DisplayBytesCarryTheIntegrationDirectionAndOlderBytesLoadWithout)
{
    CStreamlineSelectable* source = create();
    ASSERT_TRUE(source);
    // The third argument is the parameter's default. A direction other than the default is chosen
    // so that the load has a visible effect.
    source->setParameter("IntegratorDirection", qint64(IntdirBackward), qint64(IntdirBoth));
    CStreamlineSelectable* target = create();
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->loadDispFromByteArray(source->saveDispToByteArray(), 1.0));
    EXPECT_EQ(target->getParameterInt("IntegratorDirection", -1), IntdirBackward);

    // Bytes of the layout before the direction was kept: both directions.
    CByteReader reader(source->saveDispToByteArray());
    qint64 count = 0;
    QByteArray lines, points;
    bool show = false;
    // The && chain reads from left to right, which keeps the reads in the order the fields were
    // written.
    ASSERT_TRUE(reader.read(count) && reader.read(lines) && reader.read(points) && reader.read(show));
    CByteWriter older;
    // Leaves off the direction that ends the current layout. The target holds IntdirBackward from
    // the load before, so the missing field must reset it and not merely leave it alone.
    older << count << lines << points << show;
    ASSERT_TRUE(target->loadDispFromByteArray(older.bytes(), 1.0));
    EXPECT_EQ(target->getParameterInt("IntegratorDirection", 0), IntdirBoth);
    // A direction outside the three is refused and changes nothing.
    CByteWriter wrong;
    wrong << count << lines << points << show << qint64(7);
    EXPECT_FALSE(target->loadDispFromByteArray(wrong.bytes(), 1.0));
    EXPECT_EQ(target->getParameterInt("IntegratorDirection", 0), IntdirBoth);
}

TEST_F(CStreamlineSelectableTest, WithoutNodeVelocitiesNothingIsTraced)
{
    CStreamlineSelectable* streamline = create();
    ASSERT_TRUE(streamline);
    // With a seed present, the empty result comes from the missing velocities and not from an
    // empty seed list.
    streamline->addSeed(DVector3D(0, 0, 0));
    EXPECT_TRUE(streamline->integrateSeedList(IntdirBoth).isEmpty());
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Streamline integration requires velocity values and IBlank output values at grid nodes.");
}

TEST_F(CStreamlineSelectableTest, TheSimulationsDisplayKeepsItsStreamlinesByPosition)
{
    CStreamlineSelectable* first = create();
    CStreamlineSelectable* second = create();
    ASSERT_TRUE(first && second);
    first->addSeed(DVector3D(1, 0, 0));
    second->addSeed(DVector3D(2, 0, 0));
    // Saved while each object has one seed; the seed added to the first object below is not in
    // these bytes and must vanish on loading.
    const QByteArray two = m_pSimulation->saveDispToByteArray(1);

    // Three objects in the view: the first two take the stored displays, the third goes.
    CStreamlineSelectable* third = create();
    first->addSeed(DVector3D(7, 0, 0));
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(two, 1, 1.0));
    const QVector<CStreamlineSelectable*> after = m_pSimulation->getStreamlineList(1);
    ASSERT_EQ(after.size(), 2);
    // The pointers are compared: loading fills the existing objects in place, so references held
    // elsewhere stay usable.
    EXPECT_EQ(after.at(0), first);
    EXPECT_EQ(after.at(1), second);
    EXPECT_EQ(seeds(first), QVector<DVector3D>{DVector3D(1, 0, 0)});
    // Only the pointer's value is looked up here; the object behind it must not be used after the
    // load.
    EXPECT_FALSE(SelectableManager()->isFound(third));

    // Into a view without them, they are created.
    for (CStreamlineSelectable* streamline : after)
        SelectableManager()->removeSelectable(streamline, true);
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(two, 1, 1.0));
    const QVector<CStreamlineSelectable*> created = m_pSimulation->getStreamlineList(1);
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(seeds(created.at(0)), QVector<DVector3D>{DVector3D(1, 0, 0)});
    EXPECT_EQ(seeds(created.at(1)), QVector<DVector3D>{DVector3D(2, 0, 0)});
}

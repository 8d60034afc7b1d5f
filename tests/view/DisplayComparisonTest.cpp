// Comparing display bytes whatever the drawables' draw counts (and the extremes
// they find while drawn), also in the undo snapshots.

#include "view/CBareDrawable.h"

#include "common/CTestSimulation.h"
#include "core/CByteWriter.h"
#include "core/CSharedChunks.h"
#include "core/DisplayComparison.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

TEST(DisplayComparisonTest, DrawCountsAreNoChangeAndEveryOtherFieldIs)
{
    CBareDrawable first;
    CBareDrawable second;
    // Two drawables as a holder writes them.
    const auto write = [&] {
        CByteWriter writer;
        writer << first.saveDispToByteArray() << second.saveDispToByteArray();
        return writer.bytes();
    };
    const QByteArray earlier = write();
    first.m_nUpdateCount = 5;
    second.m_nUpdateCount = 0x0102;
    EXPECT_NE(write(), earlier);
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(earlier, write));
    // The drawables write their own counts again after a comparison.
    EXPECT_EQ(first.saveDispToByteArray().left(8), QByteArray::fromHex("0000000000000005"));

    second.setShadeColor(QColor(1, 2, 3));
    EXPECT_FALSE(DisplayComparison::isSameButDrawCounts(earlier, write));
    second.setShadeColor(first.getShadeColor());
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(earlier, write));
    EXPECT_FALSE(DisplayComparison::isSameButDrawCounts(earlier.left(earlier.size() - 1), write));

    // The extremes a drawable finds while it is first drawn are no change either; they are still
    // written, and the undo snapshots (without draw counts) still keep them.
    first.m_dMinimumValue = -2.5;
    first.m_MinimumLocation = DVector3D(1, 2, 3);
    first.m_dMaximumValue = 7;
    first.m_MaximumLocation = DVector3D(4, 5, 6);
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(earlier, write));
    const auto extreme = [](double value, const DVector3D& location) {
        CByteWriter writer;
        writer << value << location;
        return writer.bytes();
    };
    const QByteArray extremes = extreme(-2.5, DVector3D(1, 2, 3)) + extreme(7, DVector3D(4, 5, 6));
    EXPECT_TRUE(first.saveDispToByteArray().endsWith(extremes));
    const DisplayComparison::CWithoutDrawCounts counts;
    EXPECT_TRUE(first.saveDispToByteArray().endsWith(extremes));
}

// Earlier bytes kept as chunks compare as the bytes do, across many pieces: draw counts, extremes
// found while drawing and what a legend laid out are no change, every other field and another
// size are. The same whether the drawables are written as fields of their own, in place into one
// writer that notes where they put their counts (compared in one writing), or so and then copied.
TEST(DisplayComparisonTest, BytesKeptAsChunksCompareAsTheBytesDo)
{
    std::vector<CBareDrawable> drawables;
    const auto fields = [&] {
        CByteWriter writer;
        for (const CBareDrawable& drawable : drawables)
            writer << drawable.saveDispToByteArray();
        return writer.bytes();
    };
    const auto inPlace = [&] {
        CByteWriter writer;
        const DisplayComparison::CNotedWriter noted(writer);
        for (const CBareDrawable& drawable : drawables)
            drawable.writeDispTo(writer);
        return writer.bytes();
    };
    const auto copied = [&] {
        const QByteArray bytes = inPlace();
        return QByteArray(bytes.constData(), bytes.size());
    };
    const struct
    {
        const char* name;
        std::function<QByteArray()> write;
    } writings[] = {{"fields", fields}, {"in place", inPlace}, {"copied", copied}};
    for (const auto& writing : writings) {
        SCOPED_TRACE(writing.name);
        const std::function<QByteArray()>& write = writing.write;
        drawables = std::vector<CBareDrawable>(3000);
        drawables[40].getAnnotationColormap()->m_sTitle = "Legend";
        const QByteArray earlier = write();
        const CSharedChunks kept(earlier);
        ASSERT_GT(kept.pieces().size(), 10);
        const auto compare = [&](const QByteArray& bytes, const CSharedChunks& chunks) {
            const QByteArray zeros = DisplayComparison::writeWithDrawCount(0, write);
            const QByteArray ones = DisplayComparison::writeWithDrawCount(-1, write);
            const bool same = DisplayComparison::isSameButDrawCounts(bytes, zeros, ones);
            EXPECT_EQ(DisplayComparison::isSameButDrawCounts(chunks, zeros, ones), same);
            EXPECT_EQ(DisplayComparison::isSameButDrawCounts(chunks, write), same);
            return same;
        };
        struct SCase
        {
            const char* change;
            std::function<void()> make;
            bool same;
        };
        const std::vector<SCase> cases = {
            {"none", [] {}, true},
            {"draw counts",
             [&] {
                 for (size_t i = 0; i < drawables.size(); i += 7)
                     drawables[i].m_nUpdateCount = qint64(i);
             },
             true},
            {"extremes found while drawing", [&] { drawables[2990].m_dMaximumValue = 3.5; }, true},
            {"a legend laid out", [&] { drawables[40].getAnnotationColormap()->m_FrameRect = QRect(1, 2, 3, 4); },
             true},
            {"a legend's title", [&] { drawables[40].getAnnotationColormap()->m_sTitle = "Other"; }, false},
            {"a colour of the last", [&] { drawables.back().setShadeColor(QColor(1, 2, 3)); }, false},
            {"a colour of the first", [&] { drawables.front().setShadeColor(QColor(4, 5, 6)); }, false},
        };
        for (const SCase& row : cases) {
            row.make();
            EXPECT_EQ(compare(earlier, kept), row.same) << row.change;
        }
        // Of another size, the bytes differ.
        const CSharedChunks shorter(earlier.left(earlier.size() - 1));
        EXPECT_FALSE(compare(earlier.left(earlier.size() - 1), shorter));

        // Earlier bytes written with the drawables' own counts, each drawable's another, and every
        // colour changed since: the changes are found among the counts however many bytes differ.
        for (size_t i = 0; i < drawables.size(); ++i)
            drawables[i].m_nUpdateCount = qint64(i * 0x010101 + 1);
        const QByteArray counted = write();
        const CSharedChunks keptCounted(counted);
        EXPECT_TRUE(compare(counted, keptCounted));
        drawables[1500].setShadeColor(QColor(7, 8, 9));
        EXPECT_FALSE(compare(counted, keptCounted));
        for (CBareDrawable& drawable : drawables)
            drawable.setShadeColor(QColor(7, 8, 9));
        drawables[2000].setShadeColor(QColor(9, 9, 9));
        EXPECT_FALSE(compare(counted, keptCounted));
    }
}

// A simulation whose display in its view is that of one drawable.
class CDrawnSimulation : public CTestSimulation
{
public:
    QByteArray saveDispToByteArray(qint64) const override { return drawable.saveDispToByteArray(); }
    bool loadDispFromByteArray(const QByteArray& bytes, qint64, double version) override
    {
        ++loads;
        return drawable.loadDispFromByteArray(bytes, version);
    }
    mutable CBareDrawable drawable;
    int loads = 0;
};

TEST(DisplayComparisonTest, UndoStepsAreNotMadeOrRestoredByDrawing)
{
    auto* simulation = new CDrawnSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    // An action that only drew is no step.
    simulation->startAction();
    simulation->drawable.m_nUpdateCount += 3;
    simulation->endAction(false);
    EXPECT_EQ(simulation->getUndoCount(), 0);

    // A step that changes the display; drawing after it changes nothing its undo and redo restore.
    simulation->startAction();
    simulation->drawable.setShadeColor(QColor(1, 2, 3));
    simulation->endAction(false);
    ASSERT_EQ(simulation->getUndoCount(), 1);
    ++simulation->drawable.m_nUpdateCount;
    simulation->undoAction();
    EXPECT_EQ(simulation->loads, 1);
    EXPECT_NE(simulation->drawable.getShadeColor(), QColor(1, 2, 3));
    ++simulation->drawable.m_nUpdateCount;
    simulation->redoAction();
    EXPECT_EQ(simulation->loads, 2);
    EXPECT_EQ(simulation->drawable.getShadeColor(), QColor(1, 2, 3));
    // An undo to a state that differs only in draw counts loads nothing.
    simulation->startAction();
    simulation->setParameter("Step", qint64(1), qint64(0));
    simulation->endAction(false);
    ++simulation->drawable.m_nUpdateCount;
    simulation->undoAction();
    EXPECT_EQ(simulation->loads, 2);
    SimulationManager()->reset();
}

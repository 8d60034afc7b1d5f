// The cache of integrals per subject and time code: what is reused, what is
// computed again, and that a different key drops every entry.

#include "analysis/filter/CIntegralCache.h"

#include <gtest/gtest.h>

namespace
{
// Records which (subject, time code) pairs were computed; the record is a running number.
struct SCounter
{
    QVector<QPair<int, double>> computed;
    int next = 0;

    void update(CIntegralCache<int>& cache, int subject, const QVector<double>& times)
    {
        cache.update(subject, times, [&](double time) {
            computed.append(qMakePair(subject, time));
            return next++;
        });
    }
};
} // namespace

TEST(IntegralCache, ReusesValidEntriesOfTheSameKeyOnly)
{
    CIntegralCache<int> cache;
    EXPECT_TRUE(cache.addSubject(7));
    EXPECT_TRUE(cache.addSubject(8));
    EXPECT_FALSE(cache.addSubject(7));
    SCounter counter;
    counter.update(cache, 0, {1.0, 2.0});
    counter.update(cache, 1, {1.0, 2.0});
    EXPECT_EQ(counter.computed.size(), 4);

    // Another time list computes only the new code and drops the one left out.
    counter.update(cache, 0, {2.0, 3.0});
    EXPECT_EQ(counter.computed.last(), qMakePair(0, 3.0));
    EXPECT_EQ(counter.computed.size(), 5);
    EXPECT_EQ(*cache.getRecord(0, 0), 1);
    EXPECT_EQ(cache.getTimeCodeList(0), (QVector<double>{2.0, 3.0}));
    EXPECT_EQ(cache.getRecord(0, 2), nullptr);
    EXPECT_EQ(cache.getRecord(2, 0), nullptr);

    // An invalidated subject alone is computed again.
    cache.invalidate(8);
    counter.update(cache, 0, {2.0, 3.0});
    counter.update(cache, 1, {1.0, 2.0});
    EXPECT_EQ(counter.computed.size(), 7);
    EXPECT_EQ(counter.computed.at(5).first, 1);

    // The same key keeps the entries; any change of direction, range, count or pivot drops them all.
    SIntegralKey key;
    EXPECT_FALSE(cache.setKey(key));
    SIntegralKey changed[4] = {key, key, key, key};
    changed[0].direction = DVector3D(0, 1, 0);
    changed[1].range = QPointF(0, 1e-300);
    changed[2].count = 3;
    changed[3].pivot = DVector3D(0, 0, 1);
    for (const SIntegralKey& other : changed) {
        const int before = counter.computed.size();
        EXPECT_TRUE(cache.setKey(other));
        counter.update(cache, 0, {2.0, 3.0});
        EXPECT_EQ(counter.computed.size(), before + 2);
    }

    // A removed subject takes its entries along.
    EXPECT_TRUE(cache.removeSubject(7));
    EXPECT_FALSE(cache.removeSubject(7));
    EXPECT_EQ(cache.getSubjectIdList(), QVector<qint64>{8});
    EXPECT_EQ(cache.getTimeCodeList(0), (QVector<double>{1.0, 2.0}));
}

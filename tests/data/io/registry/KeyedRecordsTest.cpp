// Records kept by id in the order their ids came, through removals and additions in any order.

#include "data/io/registry/CKeyedRecords.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct SRecord
{
    qint64 value = 0;
};

// Drops the id's record as the registries do: taken whole, then no longer kept.
void drop(CKeyedRecords<SRecord>& records, qint64 id)
{
    records.takeFrom(
        id, [](SRecord& record) { return QVector<qint64>{record.value}; }, [](const SRecord&) { return false; });
}

// Every record found by its id holds what was stored, in the order the ids came.
void expectRecords(CKeyedRecords<SRecord>& records, const std::vector<std::pair<qint64, qint64>>& expected)
{
    ASSERT_EQ(records.size(), int(expected.size()));
    for (const auto& entry : expected) {
        const SRecord* found = records.find(entry.first);
        ASSERT_NE(found, nullptr) << entry.first;
        EXPECT_EQ(found->value, entry.second) << entry.first;
    }
    QVector<qint64> ids;
    QVector<qint64> values;
    for (const auto& entry : expected) {
        ids.append(entry.first);
        values.append(entry.second);
    }
    EXPECT_EQ(records.ids(), ids);
    ASSERT_EQ(records.records().size(), values.size());
    for (int n = 0; n < values.size(); ++n) {
        EXPECT_EQ(records.records().at(n).value, values.at(n)) << n;
        EXPECT_EQ(records.indexOf(ids.at(n)), n);
    }
}
}

TEST(KeyedRecordsTest, RemovalsAndAdditionsInAnyOrderKeepTheOrderOfTheIds)
{
    CKeyedRecords<SRecord> records;
    std::vector<std::pair<qint64, qint64>> expected;
    for (qint64 id = 0; id < 40; ++id) {
        records.get(id * 3).value = 100 + id;
        expected.push_back({id * 3, 100 + id});
    }
    const auto without = [&expected](qint64 id) {
        for (auto at = expected.begin(); at != expected.end(); ++at) {
            if (at->first == id) {
                expected.erase(at);
                return;
            }
        }
    };
    // First ones, last ones and every fourth, with look-ups between.
    for (qint64 id : {0, 3, 117, 114, 60}) {
        drop(records, id);
        without(id);
        EXPECT_EQ(records.find(id), nullptr);
        EXPECT_EQ(records.find(6)->value, 102);
    }
    for (qint64 id = 12; id < 117; id += 12) {
        drop(records, id);
        without(id);
    }
    expectRecords(records, expected);
    // An id dropped and given again comes last, with a record of its own.
    EXPECT_EQ(records.get(3).value, 0);
    records.get(3).value = 7;
    expected.push_back({3, 7});
    drop(records, 6);
    without(6);
    records.get(1000).value = 8;
    expected.push_back({1000, 8});
    expectRecords(records, expected);
    // More dropped than kept, then an addition.
    const std::vector<std::pair<qint64, qint64>> before = expected;
    for (std::size_t n = 0; n + 2 < before.size(); ++n) {
        drop(records, before.at(n).first);
        without(before.at(n).first);
    }
    records.get(5).value = 9;
    expected.push_back({5, 9});
    expectRecords(records, expected);
    // Walks over every record see the kept ones alone, in order.
    QVector<qint64> walked;
    records.takeFrom(
        -1, [&walked](SRecord& record) { walked.prepend(record.value); return QVector<qint64>(); },
        [](const SRecord&) { return true; });
    EXPECT_EQ(walked, (QVector<qint64>{before.at(before.size() - 2).second, 8, 9}));
    for (const auto& entry : std::vector<std::pair<qint64, qint64>>(expected))
        drop(records, entry.first);
    EXPECT_EQ(records.size(), 0);
    EXPECT_TRUE(records.ids().isEmpty());
    EXPECT_EQ(records.ids().capacity(), 0);
}

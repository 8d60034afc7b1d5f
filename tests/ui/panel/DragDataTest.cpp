/*
 * Checks how CDragData turns selection and analysis data into bytes, wraps them as MIME data and
 * reads them back. Both kinds travel under the same MIME type and open with an 8-byte source
 * value, so a reader has to tell them apart by content. The tests pin the exact layout, then the
 * round trip, then the refusal of data whose counts and length do not agree.
 */
#include "core/CByteWriter.h"
#include "ui/panel/CDragData.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

TEST(DragDataTest, SelectionLayoutSizesAndBytes)
{
    SSelectionDragData data;
    data.source = -1;
    data.viewId = 3;
    data.simulationId = 5;
    const QByteArray empty = CDragData::selectionBytes(data);
    // Three 8-byte integers and three 4-byte vector counts: 24 + 12 = 36.
    ASSERT_EQ(empty.size(), 36);
    // Integers are written with the high byte first, and -1 fills its eight bytes with ff.
    EXPECT_EQ(empty.toHex(), QByteArray("ffffffffffffffff"
                                        "0000000000000003"
                                        "0000000000000005"
                                        "000000000000000000000000"));

    data.itemIds = {7, 8};
    data.masks = {1, 2};
    data.selectableIds = {10, 11};
    // Each entry adds an item id, a mask and a selectable id of 8 bytes each, so two entries give
    // 36 + 48 = 84.
    EXPECT_EQ(CDragData::selectionBytes(data).size(), 36 + 24 * 2);
    // Without selectable ids their count is dropped as well as the values, so the fixed part
    // shrinks from 36 to 32 bytes and the total is 64.
    data.hasSelectableIds = false;
    data.selectableIds.clear();
    EXPECT_EQ(CDragData::selectionBytes(data).size(), 32 + 16 * 2);

    std::unique_ptr<QMimeData> mime(CDragData::createSelectionMimeData(data));
    EXPECT_EQ(mime->formats(), QStringList{"application/x-qabstractitemmodeldatalist"});
}

TEST(DragDataTest, SelectionRoundTripsWithAndWithoutSelectableIds)
{
    for (bool withSelectables : {true, false}) {
        SSelectionDragData data;
        data.source = withSelectables ? -1 : 1;
        data.viewId = 2;
        data.simulationId = 4;
        data.itemIds = {100, 101, 102};
        data.masks = {1, 4, 8};
        data.hasSelectableIds = withSelectables;
        if (withSelectables)
            data.selectableIds = {5, 6, 7};
        std::unique_ptr<QMimeData> mime(CDragData::createSelectionMimeData(data));
        SSelectionDragData read;
        ASSERT_TRUE(CDragData::readSelection(mime.get(), &read));
        EXPECT_EQ(read.source, data.source);
        EXPECT_EQ(read.viewId, 2);
        EXPECT_EQ(read.simulationId, 4);
        EXPECT_EQ(read.itemIds, data.itemIds);
        EXPECT_EQ(read.masks, data.masks);
        EXPECT_EQ(read.selectableIds, data.selectableIds);
        // The layout holds no flag for this, so the reader has to infer it from whether anything
        // follows the masks.
        EXPECT_EQ(read.hasSelectableIds, withSelectables);
        // Starts at 0, which neither case uses as its source, so a value left unwritten would fail
        // the comparison.
        qint64 source = 0;
        ASSERT_TRUE(CDragData::readSource(mime.get(), &source));
        EXPECT_EQ(source, data.source);
    }
}

TEST(DragDataTest, DamagedSelectionDataIsRejected)
{
    SSelectionDragData data;
    data.source = -1;
    data.itemIds = {1, 2};
    data.masks = {1, 1};
    data.selectableIds = {3, 4};
    const QByteArray whole = CDragData::selectionBytes(data);
    SSelectionDragData read;
    // Every truncation but the one that ends right after the mask vector.
    for (int size = 0; size < whole.size(); ++size) {
        // Of the 84 bytes the first 64 form a complete layout without selectable ids, so that one
        // length is not expected to fail.
        if (size != 32 + 16 * 2) {
            EXPECT_FALSE(CDragData::readSelection(whole.left(size), &read)) << size;
        }
    }
    // A single byte too many is refused as well: the data must end exactly where its vectors do.
    EXPECT_FALSE(CDragData::readSelection(whole + QByteArray(1, '\0'), &read));

    // Builds a header with a freely chosen item count, which need not match the values that follow
    // it.
    auto bytes = [](qint64 source, quint32 itemCount, const QVector<qint64>& rest) {
        CByteWriter writer;
        writer << source << qint64(1) << qint64(1) << itemCount;
        for (qint64 value : rest)
            writer << value;
        return writer.bytes();
    };
    // A count far above the bytes left.
    EXPECT_FALSE(CDragData::readSelection(bytes(-1, 0x7fffffff, {}), &read));
    // Taken as a signed 32-bit number this count would be -1, so a check that only looks for large
    // values could miss it.
    EXPECT_FALSE(CDragData::readSelection(bytes(-1, 0xffffffff, {}), &read));
    // Item ids 2, masks 1: vectors of unequal length.
    CByteWriter unequal;
    // Both counts have their bytes behind them, so the data is not short; the mismatch of two ids
    // and one mask must be noticed by itself.
    unequal << qint64(-1) << qint64(1) << qint64(1) << quint32(2) << qint64(5) << qint64(6) << quint32(1) << qint64(1);
    EXPECT_FALSE(CDragData::readSelection(unequal.bytes(), &read));
    // Analysis data is not selection data.
    EXPECT_FALSE(CDragData::readSelection(CDragData::analysisBytes({1}), &read));
    // No entry of the type, or an empty one.
    QMimeData other;
    // Text is stored under its own MIME type, so the drag type has no entry at all.
    other.setText("1");
    EXPECT_FALSE(CDragData::readSelection(&other, &read));
    QMimeData empty;
    empty.setData(CDragData::mimeType(), QByteArray());
    EXPECT_FALSE(CDragData::readSelection(&empty, &read));
}

TEST(DragDataTest, AnalysisLayout)
{
    const QByteArray bytes = CDragData::analysisBytes({4, -1});
    // The source value is -2, followed by a 4-byte count and the ids: 8 + 4 + 2 * 8 = 28 bytes. An
    // id of -1 is carried like any other.
    EXPECT_EQ(bytes.toHex(), QByteArray("fffffffffffffffe"
                                        "00000002"
                                        "0000000000000004"
                                        "ffffffffffffffff"));
    std::unique_ptr<QMimeData> mime(CDragData::createAnalysisMimeData({4, -1}));
    QVector<qint64> ids;
    ASSERT_TRUE(CDragData::readAnalysis(mime.get(), &ids));
    EXPECT_EQ(ids, (QVector<qint64>{4, -1}));
    QMimeData truncated;
    // The count still promises 16 bytes of ids, but 15 are left.
    truncated.setData(CDragData::mimeType(), bytes.left(bytes.size() - 1));
    EXPECT_FALSE(CDragData::readAnalysis(&truncated, &ids));
}

/*
 * Exercises the behaviour that data filters share: range filters, sub-sample lists, selection,
 * counts, sample texts, saved bytes, mouse picks and removal together with the followed item. Most
 * tests build a CTestDataFilter with makeFilter, where each inner list is one column and the data
 * ids count the columns from 1. A test changes the filter through its setters, then reads the
 * outcome from the visible sample list, from the count texts in the property sheet and from
 * recorded signals. Many steps go on from the state that earlier steps left behind, so moving one
 * changes the numbers expected after it.
 */
#include "analysis/CAnalysisTest.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "selection/CSelectable.h"

#include <QSignalSpy>

#include <limits>

namespace
{
// A registered selectable of no particular kind.
class CSubject : public CSelectable
{
public:
    CSubject(qint64 simulationId, qint64 viewId, qint64 itemId) : CSelectable(1, simulationId, viewId, itemId, true) {}
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

QString value(const CDataFilter& filter, const QString& name)
{
    // A property that is missing reads as "unset", which cannot be mistaken for a count of "0" or
    // for an empty text.
    return filter.getPropertyValueString(name, "unset");
}

QVector<qint64> visible(const CDataFilter& filter)
{
    return filter.getVisibleSampleList();
}
} // namespace

class DataFilter : public CAnalysisTest
{
};

TEST_F(DataFilter, RangeFilterKeepsTheSamplesInsideAndReportsTheChangedOnes)
{
    // The single column has data id 1, and 999999 in it marks a sample without a value.
    CTestDataFilter* filter = makeFilter({{1, 5, 999999, 7, 5}});
    QSignalSpy spy(filter, QOverload<qint64, QVector<qint64>>::of(&CDataFilter::SignalSampleVisibleChanged));

    // Both ends belong to the range, so 5 to 5 keeps samples 1 and 4. Sample 0 (1) lies below,
    // sample 3 (7) above, and sample 2 has no value to compare.
    filter->setRangeFilter(1, QPointF(5, 5));
    EXPECT_EQ(visible(*filter), QVector<qint64>({1, 4}));
    EXPECT_EQ(value(*filter, "RemainingSamples"), "2");
    EXPECT_EQ(value(*filter, "FilteredSamples"), "3");
    EXPECT_EQ(value(*filter, "RangeFiltering"), "1");
    // Samples dropped by a range count as filtered but not as excluded; the excluded count belongs
    // to the sub-sample list.
    EXPECT_EQ(value(*filter, "ExcludedSamples"), "0");
    ASSERT_EQ(spy.size(), 1);
    // The signal carries the samples whose visibility changed, not those that remain. All five
    // were visible before, so these are the three that went.
    EXPECT_EQ(spy.at(0).at(1).value<QVector<qint64>>(), QVector<qint64>({0, 2, 3}));

    // Minimum above maximum removes the filter again.
    filter->setRangeFilter(1, QPointF(6, 5));
    EXPECT_TRUE(filter->getRangeFilterDataIdList().isEmpty());
    // A data id without a filter answers with (1, 0), a minimum above the maximum, which is the
    // same form that removes a filter when it is set.
    EXPECT_EQ(filter->getRangeFilter(1), QPointF(1, 0));
    EXPECT_EQ(visible(*filter).size(), 5);
    EXPECT_EQ(value(*filter, "RangeFiltering"), "0");

    // "No range" for an id without a filter changes nothing and applies nothing.
    const int applied = filter->m_nApplyCount;
    // The spy still holds the signals of the calls above, so it is emptied before checking that no
    // new one arrives.
    spy.clear();
    filter->setRangeFilter(2, QPointF(1, 0));
    EXPECT_EQ(filter->m_nApplyCount, applied);
    EXPECT_TRUE(spy.isEmpty());
    // Nor does the same range again.
    filter->setRangeFilter(1, QPointF(0, 10));
    // 10 + 1e-14 is a different double from 10, so this call counts as the same range only because
    // ranges are compared with a tolerance. Of the two calls only the first applies the filter,
    // hence applied + 1.
    filter->setRangeFilter(1, QPointF(0, 10 + 1e-14));
    EXPECT_EQ(filter->m_nApplyCount, applied + 1);
}

TEST_F(DataFilter, RangeFilterDropsSamplesWithoutValueAndKeepsNotANumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second column is one value shorter than the first, so sample 2 exists without an entry
    // in it.
    CTestDataFilter* filter = makeFilter({{1, 2, 3}, {nan, 999999}});
    // Sample 0 holds NaN, for which every ordered comparison is false. A plain check for minimum
    // <= value <= maximum would drop it, while the filter is expected to keep it.
    filter->setRangeFilter({2}, {QPointF(-100, 100)});
    // Sample 1 has the "no value" and sample 2 no value at all for column 2.
    EXPECT_EQ(visible(*filter), QVector<qint64>({0}));
    // Pairs whose minimum is above the maximum are left out; each data id once.
    filter->setRangeFilter({1, 2, 1}, {QPointF(2, 3), QPointF(5, 4), QPointF(0, 0)});
    EXPECT_EQ(filter->getRangeFilterDataIdList(), QVector<qint64>({1}));
    // For the repeated id 1 the first range wins: 2 to 3 keeps the values 2 and 3, whereas 0 to 0
    // would have kept nothing. The earlier range on column 2 is gone as well, since the list
    // replaces the former filters; otherwise samples 1 and 2 would stay hidden.
    EXPECT_EQ(visible(*filter), QVector<qint64>({1, 2}));
}

TEST_F(DataFilter, SubSampleListOfMinusOneHidesAllAndClearsSelection)
{
    CTestDataFilter* filter = makeFilter({{1, 2, 3, 4}});
    // An index of -1 addresses all samples at once.
    filter->setSampleIsSelected(-1, true, 7);
    EXPECT_EQ(value(*filter, "SelectedSamples"), "4");

    filter->setSubSampleFilter({-1}, false);
    EXPECT_TRUE(visible(*filter).isEmpty());
    EXPECT_EQ(value(*filter, "ExcludedSamples"), "4");
    // An excluded sample is also a filtered one, so the two counts overlap and must not be added
    // together.
    EXPECT_EQ(value(*filter, "FilteredSamples"), "4");
    EXPECT_EQ(value(*filter, "RemainingSamples"), "0");
    for (qint64 i = 0; i < 4; ++i)
        EXPECT_FALSE(filter->getIsSampleSelected(i));

    // The "ExcludedSamples" button brings every sample back and reports them.
    QSignalSpy spy(filter, QOverload<qint64, QVector<qint64>>::of(&CDataFilter::SignalSampleVisibleChanged));
    filter->modifyProperty("ExcludedSamples");
    EXPECT_EQ(visible(*filter).size(), 4);
    EXPECT_EQ(value(*filter, "ExcludedSamples"), "0");
    // The four samples that return are reported in one signal, not in one signal each.
    ASSERT_EQ(spy.size(), 1);
    // With nothing excluded the button does nothing.
    const int applied = filter->m_nApplyCount;
    filter->modifyProperty("ExcludedSamples");
    EXPECT_EQ(filter->m_nApplyCount, applied);
}

TEST_F(DataFilter, SubSampleListCountsEachRealSampleOnce)
{
    // Duplicates, indices past the samples and negative ones other than -1 name no sample.
    CTestDataFilter* filter = makeFilter({{1, 2, 3, 4, 5}});
    // The range 0 to 10 holds all five values, so whatever is hidden below is hidden by the
    // sub-sample list alone.
    filter->setRangeFilter(1, QPointF(0, 10));
    filter->setSubSampleFilter({1, 1, 3}, false);
    // With true the indices are appended to the list already held.
    filter->setSubSampleFilter({3, 9, -5}, true);
    // The list is kept exactly as given, with its duplicates and unusable indices; these are
    // sorted out only when samples are filtered and counted.
    EXPECT_EQ(filter->getSubSampleFilter(), QVector<qint64>({1, 1, 3, 3, 9, -5}));
    EXPECT_EQ(visible(*filter), QVector<qint64>({1, 3}));
    // Only samples 1 and 3 are real and distinct, so 5 - 2 = 3 are excluded. Subtracting the six
    // list entries instead would give -1.
    EXPECT_EQ(value(*filter, "ExcludedSamples"), "3");
    EXPECT_EQ(value(*filter, "RemainingSamples"), "2");
    EXPECT_EQ(value(*filter, "FilteredSamples"), "3");
}

TEST_F(DataFilter, KindDropsItsOwnCandidatesAfterTheExcludedCount)
{
    CTestDataFilter* filter = makeFilter({{1, 2, 3}});
    // Sample 1 is dropped by the kind of filter itself, not by a list or a range. It therefore
    // raises the filtered count to 1 and leaves the excluded count at 0.
    filter->m_nHoles = {1};
    // The field above is written directly, which filters nothing, so the filter has to be applied
    // by hand.
    filter->applyFilter(-1, true);
    EXPECT_EQ(visible(*filter), QVector<qint64>({0, 2}));
    EXPECT_EQ(value(*filter, "ExcludedSamples"), "0");
    EXPECT_EQ(value(*filter, "FilteredSamples"), "1");
}

TEST_F(DataFilter, SelectionChangesOnlyWhatDiffersAndCountsVisibleSamples)
{
    CTestDataFilter* filter = makeFilter({{1, 2, 3, 4}});
    // The range hides sample 3, whose value is 4.
    filter->setRangeFilter(1, QPointF(1, 3));
    QSignalSpy one(filter, &CDataFilter::SignalSampleSelectionChanged);
    QSignalSpy list(filter, &CDataFilter::SignalSampleSelected);

    // Selecting all selects the hidden sample too; only visible ones count.
    filter->setSampleIsSelected(-1, true, 5);
    EXPECT_TRUE(filter->getIsSampleSelected(3));
    EXPECT_EQ(value(*filter, "SelectedSamples"), "3");
    ASSERT_EQ(one.size(), 1);
    // Selecting everything sends a single signal with the index -1, and the caller's last
    // argument, 5, is passed on in it.
    EXPECT_EQ(one.at(0), QVariantList({filter->getId(), -1, 5}));
    filter->setSampleIsSelected(-1, true, 5);
    // All four samples are selected already, so the repeated call changes no flag and stays
    // silent.
    EXPECT_EQ(one.size(), 1);
    // The next filtering clears the hidden sample's selection.
    filter->applyFilter(-1, true);
    EXPECT_FALSE(filter->getIsSampleSelected(3));

    filter->setSampleIsSelected(0, false, 2);
    // Samples 0, 1 and 2 are visible; with sample 0 deselected, 1 and 2 are left.
    EXPECT_EQ(value(*filter, "SelectedSamples"), "2");
    filter->setSampleIsSelected(0, false, 2);
    filter->setSampleIsSelected(4, true, 2);
    filter->setSampleIsSelected(-2, true, 2);
    // The second signal is that of deselecting sample 0. Repeating it, the index 4 just past the
    // end and the negative index -2 add none.
    EXPECT_EQ(one.size(), 2);

    // The list form replaces the selection, so sample 1 loses its flag though the list does not
    // name it. Inside a list -1 does not mean all samples, and 9 is skipped because there are only
    // four.
    filter->setSampleIsSelected(QVector<qint64>{2, 9, -1}, 8);
    EXPECT_EQ(filter->getSelectedVisibleSampleList(), QVector<qint64>({2}));
    EXPECT_EQ(value(*filter, "SelectedSamples"), "1");
    ASSERT_EQ(list.size(), 1);
    // The signal hands on the list as the caller gave it, including the indices that selected
    // nothing.
    EXPECT_EQ(list.at(0).at(1).value<QVector<qint64>>(), QVector<qint64>({2, 9, -1}));
    // This list differs from the one before, yet it leads to the same selection of sample 2, so no
    // signal follows. What counts is the resulting flags, not the argument.
    filter->setSampleIsSelected(QVector<qint64>{2}, 8);
    EXPECT_EQ(list.size(), 1);
}

TEST_F(DataFilter, EveryCountComesFromTheLastSamplingAlsoWhenItFoundNone)
{
    // Five samples, two of them filtered out and one of the rest selected.
    CTestDataFilter* filter = makeFilter({{1, 5, 999999, 7, 5}});
    // Sample 1 has the value 5, so it stays visible under the range set next and still counts as
    // selected.
    filter->setSampleIsSelected(1, true, -1);
    filter->setRangeFilter(1, QPointF(5, 5));
    EXPECT_EQ(value(*filter, "TotalSamples"), "5");
    EXPECT_EQ(value(*filter, "RemainingSamples"), "2");
    EXPECT_EQ(value(*filter, "FilteredSamples"), "3");
    EXPECT_EQ(value(*filter, "SelectedSamples"), "1");

    // A new sampling finds nothing: no count is left over from the five.
    filter->setSamples({1, DataId_FilterType}, {}, 0);
    EXPECT_EQ(value(*filter, "TotalSamples"), "0");
    EXPECT_EQ(value(*filter, "RemainingSamples"), "0");
    EXPECT_EQ(value(*filter, "FilteredSamples"), "0");
    EXPECT_EQ(value(*filter, "ExcludedSamples"), "0");
    EXPECT_EQ(value(*filter, "SelectedSamples"), "0");
    // The range filter is a setting of the filter and outlives the samples, so it is still
    // reported with no sample left to test.
    EXPECT_EQ(value(*filter, "RangeFiltering"), "1");
    EXPECT_TRUE(filter->getVisibleSampleList().isEmpty());
    // With zero samples even index 0 is past the end.
    filter->setSampleIsSelected(QVector<qint64>{0}, 1);
    EXPECT_EQ(value(*filter, "SelectedSamples"), "0");

    // The counts follow the samples of the kind, not an earlier text of "TotalSamples".
    filter->setPropertyValue("TotalSamples", QString("96"));
    filter->applyFilter(-1, true);
    EXPECT_EQ(value(*filter, "TotalSamples"), "0");
}

TEST_F(DataFilter, TextsAndRanges)
{
    // The second column has no usable value at all, which the range check below relies on.
    CTestDataFilter* filter = makeFilter({{2.5, 999999, 1234567}, {999999, 999999, 999999}}, DataFilterType_Flux);
    filter->setIds(4, -1);
    EXPECT_EQ(filter->getSampleStringData(0, DataId_FilterType), "Flux Calculator");
    EXPECT_EQ(filter->getSampleStringData(0, 1), "2.5");
    EXPECT_EQ(filter->getSampleStringData(1, 1), "-");
    // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06.
    EXPECT_EQ(filter->getAllSampleStringData(1, false), QStringList({"2.5", "-", "1.23457e+06"}));

    // A column without a usable value still gets a valid range, 0 to 1.
    EXPECT_EQ(filter->getSampleDataRange(2, false), QPointF(0, 1));
    EXPECT_EQ(filter->getSampleDataRange(1, false), QPointF(2.5, 1234567));
    // Both 999999 and the largest double are passed over when the range is found, so -3 is left as
    // minimum and maximum alike.
    filter->m_Values[2] = {999999, std::numeric_limits<double>::max(), -3};
    EXPECT_EQ(filter->getSampleDataRange(2, false), QPointF(-3, -3));

    // The subject column shows the selectable's first two column texts.
    CSubject subject(-1, 4, -1);
    subject.setColumnText(0, "Zone");
    subject.setColumnText(1, "[3 x 4 x 5]");
    // The subject column stores selectable ids as doubles. The second id belongs to no selectable,
    // so its text falls back to "-".
    filter->m_Values[DataId_Subject] = {double(subject.getSelectableId()), 123456789};
    EXPECT_EQ(filter->getSampleStringData(0, DataId_Subject), "Zone [3 x 4 x 5]");
    EXPECT_EQ(filter->getSampleStringData(1, DataId_Subject), "-");
    EXPECT_EQ(filter->getAllSampleStringData(DataId_Subject, false), QStringList({"Zone [3 x 4 x 5]", "-"}));
    // The subject column was put into m_Values only, and it appears in neither of the two id
    // lists.
    EXPECT_EQ(filter->getNumberDataIdList(), QVector<qint64>({1, 2}));
    EXPECT_EQ(filter->getStringDataIdList(), QVector<qint64>({DataId_FilterType}));

    // 42 is no known kind: the type text becomes "-" and the name stays empty.
    CTestDataFilter unknown(DataFilterType_e(42), -1, false);
    EXPECT_EQ(unknown.getSampleStringData(0, DataId_FilterType), "-");
    EXPECT_EQ(unknown.getName(), "");
}

TEST_F(DataFilter, PropertySheetHoldsTheBaseProperties)
{
    CTestDataFilter filter(DataFilterType_ComputationalLine, -1, false);
    EXPECT_EQ(value(filter, "TypeText"), "Computational Line");
    EXPECT_EQ(value(filter, "ExcludedSamples"), "0");
    EXPECT_EQ(filter.getDataProperty("RangeFiltering").getParameterString("Icon", ""), ":/Icons/preferences.png");
    EXPECT_EQ(filter.getPropertyValueColor("Color", QColor()), QColor(0, 170, 255));
    EXPECT_EQ(filter.getCategoryList(), QStringList({"General Information", "Filter"}));
    // The numbered series properties run up to 99, and asking for 100 gives a property with an
    // empty name instead of failing.
    EXPECT_TRUE(filter.getPropertyParameterBool("SeriesColor99", "IsHiddenData", false));
    EXPECT_TRUE(filter.getPropertyParameterBool("SeriesName99", "IsHiddenData", false));
    EXPECT_EQ(filter.getDataProperty("SeriesName100").getName(), "");
    EXPECT_EQ(filter.getDataPropertyList("Hidden").size(), 0);
}

TEST_F(DataFilter, BytesRoundTripAndDamagedBytesChangeNothing)
{
    CTestDataFilter* filter = makeFilter({{1, 2, 3}});
    // These settings are made before saving, so that one lost on the way would show in the copy.
    filter->setName("Kept");
    filter->setSampleIsSelected(1, true, -1);
    filter->setSubSampleFilter({0, 1}, false);
    filter->setRangeFilter(1, QPointF(0.5, 2.5));
    filter->setSavedIndex(4);
    filter->addDataSource();
    const QByteArray bytes = filter->saveToByteArray();

    CTestDataFilter copy(DataFilterType_Tabular, -1, false);
    ASSERT_TRUE(copy.loadFromByteArray(bytes, 1.7));
    // Saving the copy again and comparing the bytes also covers stored state that has no check of
    // its own below.
    EXPECT_EQ(copy.saveToByteArray(), bytes);
    EXPECT_EQ(copy.getName(), "Kept");
    EXPECT_EQ(copy.getSavedIndex(), 4);
    EXPECT_EQ(copy.getSampleCount(), 3);
    EXPECT_TRUE(copy.getIsSampleSelected(1));
    EXPECT_EQ(copy.getSubSampleFilter(), QVector<qint64>({0, 1}));
    EXPECT_EQ(copy.getRangeFilter(1), QPointF(0.5, 2.5));
    EXPECT_TRUE(copy.isMatchIdentification(filter->saveIdentification()));

    // The identification: two qint64, kind and key; another kind never matches.
    const QByteArray identification = filter->saveIdentification();
    ASSERT_EQ(identification.size(), 16);
    CByteReader reader(identification);
    qint64 kind = -1;
    ASSERT_TRUE(reader.read(kind));
    EXPECT_EQ(kind, DataFilterType_Tabular);
    CTestDataFilter flux(DataFilterType_Flux, -1, false);
    // The flux filter takes the same bytes first, so that its kind is what is left to tell the two
    // identifications apart.
    ASSERT_TRUE(flux.loadFromByteArray(bytes, 1.7));
    EXPECT_FALSE(flux.isMatchIdentification(identification));

    // Every truncation fails and leaves the filter as it was.
    const QByteArray before = copy.saveToByteArray();
    // The cuts start with an empty array and go on in steps of 7 bytes; the length is printed when
    // one of them fails.
    for (int size = 0; size < bytes.size(); size += 7)
        EXPECT_FALSE(copy.loadFromByteArray(bytes.left(size), 1.7)) << size;
    EXPECT_EQ(copy.saveToByteArray(), before);
}

TEST_F(DataFilter, FlagsThatDoNotFitTheSamplesAreRefused)
{
    CTestDataFilter filter(DataFilterType_Tabular, -1, false);
    CTestDataFilter source(DataFilterType_Tabular, -1, false);
    // Writes a filter's bytes by hand, in the order in which they are loaded. The sample count and
    // the number of flags are separate arguments, so that they can contradict each other, and so
    // are the ranges and their ids.
    const auto bytes = [&source](qint64 count, qint32 flags, QVector<QPointF> ranges, QVector<qint64> ids) {
        CByteWriter writer;
        // The qualified call writes the property sheet alone, not the whole filter. The casts
        // matter as well: the stream holds fixed widths, and a plain int here would shift
        // everything after it.
        writer << source.CDataPropertyPack::saveToByteArray() << qint64(-1) << qint64(5) << count;
        // There are two flag lists, and each begins with its own length.
        for (int list = 0; list < 2; ++list) {
            writer << flags;
            for (qint32 i = 0; i < flags; ++i)
                writer << true;
        }
        writer << qint32(0) << qint32(0) << qint32(ids.size());
        for (qint64 id : ids)
            writer << id;
        writer << qint32(ranges.size());
        for (const QPointF& range : ranges)
            writer << range.x() << range.y();
        return writer.bytes();
    };
    // This call fits in every respect and must load. The refusals below then come from the
    // argument that was changed, not from a mistake in the hand-written layout.
    EXPECT_TRUE(filter.loadFromByteArray(bytes(3, 3, {QPointF(0, 1)}, {1}), 1.7));
    EXPECT_EQ(filter.getSampleCount(), 3);
    // Fewer flags than samples would let a later read run past them.
    EXPECT_FALSE(filter.loadFromByteArray(bytes(4, 3, {}, {}), 1.7));
    EXPECT_FALSE(filter.loadFromByteArray(bytes(-1, 0, {}, {}), 1.7));
    // Ranges and their ids go together, finite, minimum first, one per id.
    EXPECT_FALSE(filter.loadFromByteArray(bytes(3, 3, {}, {1}), 1.7));
    EXPECT_FALSE(filter.loadFromByteArray(bytes(3, 3, {QPointF(2, 1)}, {1}), 1.7));
    EXPECT_FALSE(filter.loadFromByteArray(bytes(3, 3, {QPointF(0, qInf())}, {1}), 1.7));
    EXPECT_FALSE(filter.loadFromByteArray(bytes(3, 3, {QPointF(0, 1), QPointF(0, 1)}, {1, 1}), 1.7));
    // Still the three samples and the range 0 to 1 of the first call: none of the refused loads
    // left a part of its data behind.
    EXPECT_EQ(filter.getSampleCount(), 3);
    EXPECT_EQ(filter.getRangeFilter(1), QPointF(0, 1));
}

TEST_F(DataFilter, PickedPointFillsThePendingPropertyAndEndsThePick)
{
    // The derived type reaches the fields of a pending pick, so a pick can be started without any
    // user interface.
    struct CPicking : CTestDataFilter
    {
        using CTestDataFilter::CTestDataFilter;
        // A component of -1 stores the whole point as a vector. Otherwise a single coordinate is
        // stored, counted from 0, so component 1 of (1, 2, 3) gives 2.0.
        void pick(const QString& name, qint64 component)
        {
            setDataProperty(CDataProperty::TextProperty("Line", name, name, false, "", "", 0));
            m_sPickPropertyName = name;
            m_nPickComponent = component;
        }
    } filter(DataFilterType_ComputationalLine, -1, false);
    QVector<IMouseClickReceiver*> receivers;
    QObject::connect(&filter, &CDataFilter::SignalMouseClickReceiver,
                     [&receivers](IMouseClickReceiver* receiver) { receivers.append(receiver); });
    filter.pick("Start", -1);
    filter.handleMouseClick(DVector3D(1, 2, 3), IVector3D(0, 0, 0));
    EXPECT_EQ(filter.getPropertyValueDVector3D("Start", DVector3D()), DVector3D(1, 2, 3));
    filter.pick("Pivot", 1);
    filter.handleMouseClick(DVector3D(1, 2, 3), IVector3D(0, 0, 0));
    EXPECT_EQ(filter.getPropertyValueDouble("Pivot", 0), 2.0);
    // Without a pending pick the point goes nowhere, and the pick still ends.
    filter.handleMouseClick(DVector3D(7, 7, 7), IVector3D(0, 0, 0));
    // The click before used up the pick for "Pivot"; had it still been pending, the value would
    // now be 7.
    EXPECT_EQ(filter.getPropertyValueDouble("Pivot", 0), 2.0);
    // Each of the three clicks announces a null receiver, which ends the pick, including the last
    // one with nothing to fill.
    EXPECT_EQ(receivers, QVector<IMouseClickReceiver*>(3, nullptr));
}

TEST_F(DataFilter, MainSelectableOfTheFollowedItemRemovesTheFilter)
{
    CTestDataFilter* filter = makeFilter({{1}});
    filter->setIds(2, 9);
    // The id is kept because the pointer must not be used once the filter has been removed.
    const qint64 id = filter->getId();
    QSignalSpy deleted(DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted);
    {
        // The view matches but the item is 8, not the followed 9, so the end of this selectable
        // leaves the filter alone.
        CSubject other(-1, 2, 8);
    }
    EXPECT_NE(DataFilterManager()->getDataFilter(id), nullptr);
    {
        CSubject main(-1, 2, 9);
        // View 2 and item 9 match the ids of the filter, and the flag makes this the main
        // selectable. The check comes after the scope, once the selectable is destroyed.
        main.setIsMainSelectable(true);
    }
    EXPECT_EQ(DataFilterManager()->getDataFilter(id), nullptr);
    EXPECT_EQ(deleted.size(), 1);
}

// The tabular filter over an item's table: columns, values and texts, the
// filter rule, its bytes across changed columns, and its construction.

#include "analysis/CAnalysisTest.h"

#include "analysis/filter/CTabularDataFilter.h"
#include "common/CTestSelectable.h"
#include "common/CTestSimulation.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"

#include <QSignalSpy>

#include <memory>

namespace
{
// An item whose table is set by the test: a cell is a number column's when every cell of the column reads as one.
class CTableItem : public CTestItem
{
public:
    // Set by tests through m_bLog. Once it is false, the range reads of a filter on this item
    // return empty lists.
    bool getIsLogItem() const override { return m_bLog; }
    QString getLogFileName() const override { return "run/history.log"; }
    QStringList getLogVariableNameList() const override { return m_Columns; }
    qint64 getLogValueCount() const override { return m_Rows.size(); }
    QVector<QStringList> getLogValueList() const override { return m_Rows; }
    // Builds one number list per row, as long as that row. A cell that does not parse becomes
    // 999999, the same number the filter returns where it has no value, so "diverged" reads as
    // 999999 while its text stays in m_Rows.
    QVector<QVector<double>> getLogTimeList() const override
    {
        QVector<QVector<double>> values;
        for (const QStringList& row : m_Rows)
        {
            values.append(QVector<double>());
            for (const QString& cell : row)
            {
                bool ok = false;
                const double value = cell.toDouble(&ok);
                values.last().append(ok ? value : 999999.0);
            }
        }
        return values;
    }
    // Decides whether a column is a number column. Columns outside 0 to m_Columns.size() - 1 are
    // refused first. A row shorter than the column gives an empty string, which does not parse and
    // turns the column off. With no rows at all, a column in range counts as visible.
    bool getIsLogVariableVisible(qint64 column) const override
    {
        if (column < 0 || column >= m_Columns.size())
            return false;
        for (const QStringList& row : m_Rows)
        {
            bool ok = false;
            row.value(int(column)).toDouble(&ok);
            if (!ok)
                return false;
        }
        return true;
    }

    // Public, so a test can change the table while a filter on it exists. The residuals are chosen
    // so that a range of 0.2 to 1 keeps 0.5 and 0.25 and drops 0.125, the last row.
    QStringList m_Columns{"Iteration", "Residual"};
    QVector<QStringList> m_Rows{{"10", "0.5"}, {"20", "0.25"}, {"30", "0.125"}};
    bool m_bLog = true;
};

class CTableSimulation : public CTestSimulation
{
public:
    // The item is looked up again by the id the simulation gave it, so the returned pointer is the
    // one the simulation holds. The simulation must already be registered when SetUp() calls this.
    CTableItem* addTable()
    {
        auto* item = new CTableItem;
        item->setItemType(5);
        const qint64 id = registerCreatedItem(item, false, -1, -1, 0);
        return static_cast<CTableItem*>(getItem(id, -1));
    }
};

class TabularDataFilter : public CAnalysisTest
{
protected:
    // The order matters: the simulation gets its id first, then the table its own, and both ids go
    // into the selectable from which make() builds a filter.
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        m_pSimulation = new CTableSimulation;
        m_pSimulation->setName("Run");
        m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation, 1);
        m_pTable = m_pSimulation->addTable();
        m_pTable->setName("Log", 0);
        m_pMain = std::make_unique<CTestSelectable>(4242, 1, m_nSimulationId, m_pTable->getId());
        // Marks the selectable whose deletion takes the filter with it. A second selectable of the
        // same item without this mark does not.
        m_pMain->m_bMain = true;
        SelectableManager()->addSelectable(m_pMain.get());
    }
    // The selectable is freed last, after the manager that was given its raw pointer has been
    // reset.
    void TearDown() override
    {
        CAnalysisTest::TearDown();
        SelectableManager()->reset();
        SimulationManager()->reset();
        m_pMain.reset();
    }
    // With addToList the filter can be found through DataFilterManager() and the test does not
    // delete it. Without it the caller owns the filter, as BytesFollowTheRangeColumnByName shows
    // with its delete.
    CTabularDataFilter* make(bool addToList = true) { return new CTabularDataFilter(4242, addToList); }

    CTableSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
    CTableItem* m_pTable = nullptr;
    std::unique_ptr<CTestSelectable> m_pMain;
};
} // namespace

TEST_F(TabularDataFilter, RowsAreSamplesAndColumnsAreDataIds)
{
    CTabularDataFilter* filter = make();
    EXPECT_EQ(filter->getType(), DataFilterType_Tabular);
    // The view, simulation and item ids come from the selectable 4242 that SetUp() registered, not
    // from arguments to the filter.
    EXPECT_EQ(filter->getViewId(), 1);
    EXPECT_EQ(filter->getSimulationId(), m_nSimulationId);
    EXPECT_EQ(filter->getItemId(), m_pTable->getId());
    EXPECT_EQ(DataFilterManager()->getDataFilter(filter->getId()), filter);
    EXPECT_EQ(filter->getSampleCount(), 3);
    EXPECT_EQ(filter->getVisibleSampleList(), QVector<qint64>({0, 1, 2}));
    // Column indexes serve as data ids from 0 up. The row number (-17) stands before them and the
    // filter type (999999) after them, so a table of n columns gives n + 2 ids.
    EXPECT_EQ(filter->getDataIdList(), QVector<qint64>({-17, 0, 1, 999999}));
    EXPECT_EQ(filter->getDataIdNameList(), QStringList({"Line #", "Iteration", "Residual", "Filter Type"}));
    EXPECT_EQ(filter->getNumberDataIdList(), QVector<qint64>({0, 1}));
    EXPECT_FALSE(filter->isDataIdNumber(-16));
    EXPECT_EQ(filter->getPropertyValueString("SimulationName", "unset"), "Run");
    EXPECT_EQ(filter->getPropertyValueString("ItemName", "unset"), "Log");
    EXPECT_EQ(filter->getPropertyValueString("FileName", "unset"), "run/history.log");
    EXPECT_EQ(filter->getPropertyValueString("TotalSamples", "unset"), "3");

    // "Line #" is no number column, yet its values are the 1-based row numbers.
    EXPECT_EQ(filter->getAllSampleData(-17, false), QVector<double>({1, 2, 3}));
    // Samples count from 0 and line numbers from 1, so sample 1 has the value 2.
    EXPECT_EQ(filter->getSampleData(1, -17), 2.0);
    EXPECT_EQ(filter->getAllSampleStringData(-17, false), QStringList({"1", "2", "3"}));
    EXPECT_EQ(filter->getAllSampleData(1, false), QVector<double>({0.5, 0.25, 0.125}));
    EXPECT_EQ(filter->getSampleStringData(2, 0), "30");
    // An id that is neither a column nor built in gives an empty list for a range read, but 999999
    // for a single sample.
    EXPECT_TRUE(filter->getAllSampleData(-1, false).isEmpty());
    EXPECT_EQ(filter->getSampleData(0, -1), 999999.0);
}

TEST_F(TabularDataFilter, MissingCellsAndBuiltInColumnsHaveNoValue)
{
    // One unreadable cell is enough to take the whole column out of the number columns. Column 0
    // is not affected.
    m_pTable->m_Rows[1][1] = "diverged";
    CTabularDataFilter* filter = make();
    EXPECT_FALSE(filter->isDataIdNumber(1));
    EXPECT_TRUE(filter->isDataIdNumber(0));
    EXPECT_EQ(filter->getSampleData(1, 1), 999999.0);
    EXPECT_EQ(filter->getSampleStringData(1, 1), "diverged");

    // One read of a single sample, with the number and the text expected for it.
    struct SCase
    {
        qint64 sample;
        qint64 dataId;
        double number;
        QString text;
    };
    const SCase cases[] = {
        {0, 5, 999999, "-"},        // past the last column
        {3, 0, 999999, "-"},        // past the last row
        {-1, 0, 999999, "-"},       // before the first row
        {0, 999999, 6, "-"},        // the filter type
    };
    for (const SCase& c : cases)
    {
        // Names the case in a failure message, since all cases share the two checks below.
        SCOPED_TRACE(QString("sample %1, id %2").arg(c.sample).arg(c.dataId).toStdString());
        EXPECT_EQ(filter->getSampleData(c.sample, c.dataId), c.number);
        EXPECT_EQ(filter->getSampleStringData(c.sample, c.dataId), c.text);
    }
    EXPECT_EQ(filter->getDataIdName(5), QString());
    EXPECT_FALSE(filter->isDataIdNumber(5));
    // The filter type belongs to the whole filter, so a range read repeats it once for each of the
    // three rows.
    EXPECT_EQ(filter->getAllSampleData(999999, false), QVector<double>({6, 6, 6}));
    // In this overload the data id comes first and the point holds the first and last row, both
    // included: 0 to 1 gives two texts.
    EXPECT_EQ(filter->getSampleStringData(999999, QPoint(0, 1), false), QStringList({"-", "-"}));
    // A column index past the end still gives one 999999 per row, unlike the id -1, which gives an
    // empty list.
    EXPECT_EQ(filter->getAllSampleData(5, false), QVector<double>({999999, 999999, 999999}));

    // A table that is not a log answers no range reads.
    m_pTable->m_bLog = false;
    // The flag changed after the filter was made, so the empty results depend on the item being
    // asked at the time of the read.
    EXPECT_TRUE(filter->getAllSampleData(0, false).isEmpty());
    EXPECT_TRUE(filter->getAllSampleStringData(0, false).isEmpty());
}

TEST_F(TabularDataFilter, RangeFilterHidesRowsAndVisibleReadsSkipThem)
{
    CTabularDataFilter* filter = make();
    // The signal is overloaded. QOverload picks the form whose second argument lists rows, which
    // is read below.
    QSignalSpy visible(filter, QOverload<qint64, QVector<qint64>>::of(&CDataFilter::SignalSampleVisibleChanged));
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);

    // A fresh resample reports no visibility change.
    filter->updateBaseSamples();
    EXPECT_EQ(data.size(), 1);
    EXPECT_TRUE(visible.isEmpty());

    // The point holds the lower and the upper limit. The residuals 0.5 and 0.25 lie inside and
    // 0.125 does not, which leaves rows 0 and 1.
    filter->setRangeFilter(1, QPointF(0.2, 1));
    EXPECT_EQ(filter->getVisibleSampleList(), QVector<qint64>({0, 1}));
    ASSERT_EQ(visible.size(), 1);
    // The signal carries the rows whose visibility changed, here the newly hidden row 2, and not
    // the rows that remain visible.
    EXPECT_EQ(visible.at(0).at(1).value<QVector<qint64>>(), QVector<qint64>({2}));
    EXPECT_EQ(filter->getPropertyValueString("RemainingSamples", "unset"), "2");
    // Rows 1 to 2 are asked for, but row 2 is hidden, so the visible read returns one value
    // instead of a placeholder for the second.
    EXPECT_EQ(filter->getSampleData(0, QPoint(1, 2), true), QVector<double>({20}));
    EXPECT_EQ(filter->getSampleStringData(-17, QPoint(1, 2), true), QStringList({"2"}));
    EXPECT_EQ(filter->getSampleStringData(1, QPoint(1, 2), true), QStringList({"0.25"}));

    // No row has the index -1, so the list matches nothing and hides every row. It is not taken as
    // an absent filter.
    filter->setSubSampleFilter({-1}, false);
    EXPECT_TRUE(filter->getVisibleSampleList().isEmpty());
}

TEST_F(TabularDataFilter, BytesFollowTheRangeColumnByName)
{
    // Kept out of the manager's list, so the test must delete it once its bytes are taken.
    CTabularDataFilter* saved = make(false);
    saved->setRangeFilter(1, QPointF(0.2, 1));
    saved->setRangeFilter(-17, QPointF(1, 2));
    // The filter type is no column: it is kept by its id whatever the columns are.
    saved->setRangeFilter(999999, QPointF(5, 7));
    // Saved while id 1 is still called "Residual". That name is what ties the range to a column
    // when the bytes are loaded.
    const QByteArray bytes = saved->saveToByteArray();
    delete saved;

    // Columns reordered: the filter stays on "Residual", now column 0.
    m_pTable->m_Columns = QStringList{"Residual", "Iteration"};
    // The cells move with their names, so the residual values stay under "Residual" and the same
    // rows should pass as before.
    for (QStringList& row : m_pTable->m_Rows)
        std::swap(row[0], row[1]);
    CTabularDataFilter reordered(1, m_nSimulationId, m_pTable->getId(), false);
    ASSERT_TRUE(reordered.loadFromByteArray(bytes, 1.0));
    // The list keeps the order in which the ranges were set, with the saved id 1 now resolved to
    // 0.
    EXPECT_EQ(reordered.getRangeFilterDataIdList(), QVector<qint64>({0, -17, 999999}));
    EXPECT_EQ(reordered.getRangeFilter(0), QPointF(0.2, 1));
    EXPECT_EQ(reordered.getRangeFilter(999999), QPointF(5, 7));
    // All three ranges must hold for a row: line numbers 1 to 2 and residuals from 0.2 both keep
    // rows 0 and 1, and the filter type 6 lies within 5 to 7.
    EXPECT_EQ(reordered.getVisibleSampleList(), QVector<qint64>({0, 1}));

    // Column gone: its range filter goes, the built-in ones stay.
    m_pTable->m_Columns = QStringList{"Iteration"};
    CTabularDataFilter gone(1, m_nSimulationId, m_pTable->getId(), false);
    ASSERT_TRUE(gone.loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(gone.getRangeFilterDataIdList(), QVector<qint64>({-17, 999999}));

    // The ids a table or chart shows, as their data sources keep them.
    struct SCase
    {
        // The id as converted to bytes, and the id expected back. A column that no longer exists
        // comes back as -1.
        qint64 dataId;
        qint64 loaded;
    };
    const SCase cases[] = {{-17, -17}, {0, 0}, {999999, 999999}, {1, -1}};
    // The second column must exist while id 1 is converted, so that its name can go into the
    // bytes. It is taken away again before they are read.
    m_pTable->m_Columns = QStringList{"Iteration", "Residual"};
    const QByteArray residual = gone.convertDataIdToByteArray(1);
    m_pTable->m_Columns = QStringList{"Iteration"};
    for (const SCase& c : cases)
    {
        const QByteArray id = c.dataId == 1 ? residual : gone.convertDataIdToByteArray(c.dataId);
        EXPECT_EQ(gone.convertByteArrayToDataId(id), c.loaded) << c.dataId;
    }

    // Damaged bytes leave the filter as it was.
    for (const QByteArray& damaged : {bytes.left(bytes.size() - 3), bytes + QByteArray(2, '\x7f'), QByteArray()})
    {
        EXPECT_FALSE(gone.loadFromByteArray(damaged, 1.0));
        EXPECT_EQ(gone.getRangeFilterDataIdList(), QVector<qint64>({-17, 999999}));
        EXPECT_EQ(gone.getSampleCount(), 3);
    }
}

TEST_F(TabularDataFilter, UnknownSelectableGivesAFilterWithoutSamples)
{
    // No selectable has the id 999. The view and item ids become -1 but the simulation id becomes
    // 0, so a test for a missing simulation cannot rely on -1.
    CTabularDataFilter filter(999, false);
    EXPECT_EQ(filter.getViewId(), -1);
    EXPECT_EQ(filter.getItemId(), -1);
    EXPECT_EQ(filter.getSimulationId(), 0);
    EXPECT_EQ(filter.getSampleCount(), 0);
    // Without a table the two built-in ids remain, though there are no samples to read for them.
    EXPECT_EQ(filter.getDataIdList(), QVector<qint64>({-17, 999999}));
    EXPECT_EQ(filter.getSampleData(0, 0), 999999.0);
    EXPECT_EQ(filter.getSampleStringData(0, 0), "-");
    EXPECT_TRUE(filter.getAllSampleData(0, false).isEmpty());
    EXPECT_TRUE(filter.getPropertyValueString("ItemName", QString()).isEmpty());
    EXPECT_EQ(DataFilterManager()->getDataFilterList().size(), 0);
}

TEST_F(TabularDataFilter, GoesWithTheMainSelectableOfItsItem)
{
    CTabularDataFilter* filter = make();
    // The id is kept because the filter must not be used through its pointer once the second
    // signal has been sent.
    const qint64 id = filter->getId();
    // Shares view, simulation and item with the main selectable, so the ids alone would not tell
    // the two apart.
    CTestSelectable other(4343, 1, m_nSimulationId, m_pTable->getId());
    // The signal is sent by hand while both selectables stay alive and registered, so the filter
    // reacts to the signal itself.
    emit SelectableManager()->SignalSelectableDeleted(&other);
    EXPECT_EQ(DataFilterManager()->getDataFilter(id), filter);
    emit SelectableManager()->SignalSelectableDeleted(m_pMain.get());
    EXPECT_EQ(DataFilterManager()->getDataFilter(id), nullptr);
}

// Data filter bytes as restart files bring them: the whole filter list, one
// filter's base bytes and one data source. A failed load changes nothing.

#include "FuzzSupport.h"

#include "analysis/CTestDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CDataSource.h"

#include <QCoreApplication>
#include <QEvent>

TAVLO_FUZZ_TARGET(analysis_filters)
{
    Fuzz::setUp();
    QByteArray bytes = Fuzz::bytes(data, size);
    {
        auto* filter = new CTestDataFilter(DataFilterType_Tabular, -1, true);
        filter->setSamples({1}, {{1, {1, 2, 3}}}, 3);
        const QByteArray before = filter->saveToByteArray();
        if (!filter->loadFromByteArray(bytes, 1.7) && filter->saveToByteArray() != before)
            Fuzz::fail("a failed filter load changed the filter");
        // Whatever loaded, the flags fit the samples.
        filter->applyFilter(-1, true);
        filter->getSelectedVisibleSampleList();

        CDataSource source(-1, filter->getId());
        source.setDataIdList({1}, 0);
        const QByteArray sourceBefore = source.saveToByteArray();
        if (!source.loadFromByteArray(bytes, 1.7) && source.getDataFilterId() != -1 &&
            source.saveToByteArray() != sourceBefore)
            Fuzz::fail("a failed data source load changed the source");

        const QVector<CDataFilter*> listed = DataFilterManager()->getDataFilterList();
        if (!DataFilterManager()->loadFromByteArray(bytes, {1}, {1}, 1.7) &&
            DataFilterManager()->getDataFilterList() != listed)
            Fuzz::fail("a failed list load changed the list");
    }
    DataFilterManager()->shutdown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

#pragma once

// Fixture of the analysis tests: the filter list and the item manager start
// and end empty, deferred deletions carried out, every scripted answer cleared.

#include "analysis/CTestDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "common/CScriptedPrompt.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

// Carries out the deletions the event loop would.
inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class CAnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<QVector<qint64>>();
        clearAnalysis();
    }
    void TearDown() override { clearAnalysis(); }

    static void clearAnalysis()
    {
        AnalyzeItemManager()->clearItems();
        runDeferredDeletes();
        DataFilterManager()->shutdown();
        runDeferredDeletes();
    }

    // A test filter with one number column per entry of values (data ids 1, 2, ...).
    static CTestDataFilter* makeFilter(const QVector<QVector<double>>& columns,
                                       DataFilterType_e type = DataFilterType_Tabular)
    {
        auto* filter = new CTestDataFilter(type);
        QVector<qint64> ids;
        QMap<qint64, QVector<double>> values;
        qint64 count = 0;
        for (int c = 0; c < columns.size(); ++c)
        {
            ids.append(c + 1);
            values.insert(c + 1, columns.at(c));
            count = qMax<qint64>(count, columns.at(c).size());
        }
        ids.append(DataId_FilterType);
        filter->setSamples(ids, values, count);
        return filter;
    }
};

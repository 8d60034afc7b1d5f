#pragma once

#include "framework/IAnalyzeItemService.h"

// The analysis library's side of the framework's analysis seam: the data
// filters (DataFilterManager()) and the analysis items (AnalyzeItemManager())
// as restart files and the refresh of an analysed run keep and restore them.
// The callers load the filters before the items, so data sources find theirs.
class CAnalyzeItemService : public IAnalyzeItemService
{
public:
    // Filter half.
    bool hasDataFilters() const override;
    QByteArray saveDataFilters() const override;
    void loadDataFilters(const QByteArray& bytes, const QVector<qint64>& savedViewIds,
                         const QVector<qint64>& currentViewIds, double version) override;

    // Item half.
    void clearItems() override;
    QByteArray saveAnalyzeItems() const override;
    void loadAnalyzeItems(const QByteArray& bytes, double version) override;
    QStringList getAnalyzeItemNamesNotIn(const QByteArray& bytes) const override;
    QByteArray saveAnalyzeItemIdentification(qint64 itemId) const override;
    qint64 searchAnalyzeItem(const QByteArray& identification) const override;
    QStringList getAnalyzeItemNamesReading(qint64 simulationId, qint64 viewId) const override;
};

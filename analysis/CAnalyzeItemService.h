#pragma once

#include "framework/IAnalyzeItemService.h"

// The analysis library's side of the framework's analysis seam: the data
// filters (DataFilterManager()) and the analysis items (AnalyzeItemManager())
// as restart files and the refresh of an analysed run keep and restore them.
class CAnalyzeItemService : public IAnalyzeItemService
{
public:
    // Filter half.
    QByteArray saveDataFilters() const override;
    void loadDataFilters(const QByteArray& bytes, const QVector<qint64>& savedViewIds,
                         const QVector<qint64>& currentViewIds, double version) override;

    // Item half.
    void clearItems() override;
};

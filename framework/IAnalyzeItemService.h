#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

// The data filters and analysis items as the framework reaches them (when the
// program ends, when a run is reloaded): the analysis library installs the
// implementation. Without one nothing is done and nothing is kept.
class IAnalyzeItemService
{
public:
    virtual ~IAnalyzeItemService() = default;

    // Removes and deletes every analysis item.
    virtual void clearItems() = 0;

    // Whether any data filter is open.
    virtual bool hasDataFilters() const { return false; }
    // Every data filter as bytes; empty without filters.
    virtual QByteArray saveDataFilters() const { return QByteArray(); }
    // Re-creates saved data filters; a saved view id at position k of the first
    // list stands for entry k of the second.
    virtual void loadDataFilters(const QByteArray& bytes, const QVector<qint64>& savedViewIds,
                                 const QVector<qint64>& currentViewIds, double version)
    {
        Q_UNUSED(bytes);
        Q_UNUSED(savedViewIds);
        Q_UNUSED(currentViewIds);
        Q_UNUSED(version);
    }
    // Every analysis item as bytes; empty without items.
    virtual QByteArray saveAnalyzeItems() const { return QByteArray(); }
    // Re-creates saved analysis items.
    virtual void loadAnalyzeItems(const QByteArray& bytes, double version)
    {
        Q_UNUSED(bytes);
        Q_UNUSED(version);
    }
    // The names of the analysis items (tables, charts) that loading the bytes of saveAnalyzeItems
    // would remove, in the items' order: those the bytes do not name. None for bytes that do
    // not read, which leave the items as they are.
    virtual QStringList getAnalyzeItemNamesNotIn(const QByteArray& bytes) const
    {
        Q_UNUSED(bytes);
        return QStringList();
    }
    // The bytes that find an analysis item again after a reload; empty for an unknown id.
    virtual QByteArray saveAnalyzeItemIdentification(qint64 itemId) const
    {
        Q_UNUSED(itemId);
        return QByteArray();
    }
    // The id of the analysis item with the identification, or -1.
    virtual qint64 searchAnalyzeItem(const QByteArray& identification) const
    {
        Q_UNUSED(identification);
        return -1;
    }
    // The names of the analysis items (tables, charts) with a data source that reads the
    // simulation in the view, in the items' order: what they lose when it leaves the view.
    virtual QStringList getAnalyzeItemNamesReading(qint64 simulationId, qint64 viewId) const
    {
        Q_UNUSED(simulationId);
        Q_UNUSED(viewId);
        return QStringList();
    }
};

// The installed analysis item service, or a neutral one when none is installed.
IAnalyzeItemService& AnalyzeItemService();
// Installs the analysis item service (not owned); null goes back to the neutral one.
void setAnalyzeItemService(IAnalyzeItemService* service);

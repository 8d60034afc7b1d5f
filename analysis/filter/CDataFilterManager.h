#pragma once

#include "analysis/filter/DataFilterType.h"

#include <QByteArray>
#include <QObject>
#include <QVector>

#include <functional>

class CDataFilter;

// The one list of every data filter: owns them, gives each its id, finds them
// by id, saved position or identification, relays their signals as its own,
// and saves and loads all of them for complete restart files and the refresh of
// an analysed run.
class CDataFilterManager : public QObject
{
    Q_OBJECT

public:
    // Makes a filter of one kind for a load (view id, simulation id, item id);
    // the filter joins the list in its constructor.
    using Creator = std::function<CDataFilter*(qint64 viewId, qint64 simulationId, qint64 itemId)>;

    CDataFilterManager();
    ~CDataFilterManager() override;

    // Takes the filter, gives it the last listed id plus 1 (1 for the first) and relays its signals.
    void addDataFilter(CDataFilter* filter);
    // Takes the filter out of the list and announces its deletion (also for an
    // unknown id); the filter itself is deleted from the event loop.
    void removeDataFilter(qint64 id);
    // Removes every filter, in list order.
    void clearDataFilters();
    // Removes every filter and deletes each at once; the last step of the program.
    void shutdown();
    // The listed filter with the id; null when none.
    CDataFilter* getDataFilter(qint64 id) const;
    // The id of the filter saved at that position of the list; -1 when none.
    qint64 getSavedDataFilter(qint64 savedIndex) const;
    // The first filter that the identification names; null when none.
    CDataFilter* searchDataFilter(const QByteArray& identification) const;
    // The listed filters, in list order.
    const QVector<CDataFilter*>& getDataFilterList() const { return m_pDataFilterList; }
    // Connects (or disconnects) the relay of the filter's signals.
    void connectDataFilter(CDataFilter* filter, bool connect);

    // Every filter with its kind, view, simulation, item and own identification.
    QByteArray saveToByteArray() const;
    // Replaces the list by the filters of the bytes: listed filters of the same
    // identification are reused with their ids, others are made by kind (saved
    // view ids map through the two lists by position), filters the bytes do not
    // place are removed. False, list unchanged, for damaged bytes.
    bool loadFromByteArray(QByteArray& bytes, QVector<qint64> savedViewIds, QVector<qint64> currentViewIds,
                           double version);

    // Registers how a load makes filters of a kind. Each filter kind registers
    // its constructor here (in installAnalysisServices()); a kind without one is
    // never re-created, only reused. Kind 0 is made only with an item id, kinds
    // 1, 3, 4 and 5 only with a view and a simulation, other kinds never.
    void setDataFilterCreator(DataFilterType_e type, Creator creator);
    // Whether a load may make a filter of the kind for those ids.
    static bool canCreateDataFilter(qint64 type, qint64 viewId, qint64 simulationId, qint64 itemId);
    // A new listed filter of the kind made by its registered constructor; null
    // when the kind has none or cannot be made for those ids.
    CDataFilter* createDataFilter(DataFilterType_e type, qint64 viewId, qint64 simulationId, qint64 itemId);

public slots:
    // Removes every filter of the simulation in the view once the simulation has left it for good.
    void SlotSimulationRemoved(qint64 viewId, qint64 simulationId);

signals:
    void SignalDataFilterDeleted(qint64 nId);
    void SignalSampleCountChanged(qint64 nId, qint64 nSampleCount);
    void SignalSampleDataChanged(qint64 nId);
    void SignalSampleSelectionChanged(qint64 nId, qint64 nSampleIndex, qint64 nSourceItemId);
    void SignalSampleSelected(qint64 nId, QVector<qint64> nSampleIndexList, qint64 nSourceItemId);
    void SignalSampleVisibleChanged(qint64 nId, qint64 nSampleIndex);
    void SignalSampleVisibleChanged(qint64 nId, QVector<qint64> nSampleIndexList);
    void SignalPropertyParameterChanged(qint64 nId, QString sPropertyName, QString sParameterName);

private:
    // Takes the filter out of the list and announces it; gives the filter (null when none).
    CDataFilter* takeDataFilter(qint64 id);

    QVector<CDataFilter*> m_pDataFilterList;
    QVector<Creator> m_Creators;
};

// The single filter list.
CDataFilterManager* DataFilterManager();

#pragma once

#include "core/DVector3D.h"

#include <QByteArray>
#include <QMatrix4x4>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class CProcessOutput;
class IItemPanel;
class IProcess;
class ISimulation;

// Registry of the open simulations and of the views that show them. It gives
// every simulation its id and owns it, keeps per view the simulations shown,
// the active one, one items panel per simulation and the display state (time
// code, transient flag, extension), and keeps each simulation's solver
// process with its collected output.
class CSimulationManager : public QObject
{
    Q_OBJECT

public:
    CSimulationManager();
    ~CSimulationManager() override;

    // Registers and takes ownership of a simulation, shows it in the view; gives its new id, one
    // more than the last id given (1 for the first), so no two simulations of a run share one.
    qint64 addSimulation(ISimulation* pSimulation, qint64 nViewId);
    // Shows a registered simulation in a further view, copying a source view's display (-1: none)
    // with its time code, transient flag, extension and view transformations.
    void addSimulation(qint64 nSimulationId, qint64 nViewId, qint64 nSourceViewId);
    // Keeps a registered simulation open in a view that shows nothing of it (no items panel, no
    // selectables), as while the views around it are rebuilt; removing it from that view as from
    // any other closes it when that is its last.
    void holdSimulation(qint64 nSimulationId, qint64 nViewId);
    // Shows the simulation in a new view when the source view shows it.
    void duplicateSimulation(qint64 nSimulationId, qint64 nSourceViewId, qint64 nViewId);
    // Registers a view that is not registered yet.
    void addViewId(qint64 nViewId);
    // Removes the simulation from the view; from its last view it is closed and deleted.
    void removeSimulation(qint64 nSimulationId, qint64 nViewId);
    // Removes every simulation from the view and forgets the view.
    void removeView(qint64 nViewId);
    // Takes the view out of the registry as removeView does (its items panels go, it leaves the
    // views worked in), but keeps its simulations open in it with their selectables and
    // drawables, as while the panes around it are rebuilt.
    void setViewAside(qint64 nViewId);
    // Registers a view set aside again, as the last registered, as if its simulations were added
    // to it anew in their order: each gets a new items panel listing its selectables, none of them
    // selected or highlighted, and the view's display state (time code, transient flag,
    // extension) of a new view. False when the view was not set aside.
    bool restoreViewAside(qint64 nViewId);
    // Whether the view is set aside (and neither restored nor removed since).
    bool getIsViewAside(qint64 nViewId) const;
    // Removes the views, the one worked in longest ago first: a simulation shown in several
    // leaves its display backup from the one of them the user worked in last.
    void removeViews(QVector<qint64> nViewIdList);
    // The user works in the view now (its pane was made the active one).
    void setViewWorkedIn(qint64 nViewId);
    // Of the views that show the simulation, the one the user worked in last; a view never
    // worked in counts as older than any that was, the first registered as the newest of them.
    // -1 when no view shows it.
    qint64 getLastWorkedViewId(qint64 nSimulationId) const;
    // The question before the simulation leaves the view (-1: before it closes everywhere):
    // its own closing question (with bPlain and none of its own, "Would you like to close the
    // simulation %1?"), followed, when the view is given and analysis items read the
    // simulation there, by a paragraph naming them; empty when there is nothing to ask.
    QString getClosingQuestion(qint64 nSimulationId, qint64 nViewId, bool bPlain) const;
    // Asks one simulation (-1: all) whether it may close, in the manager's order, each
    // question as getClosingQuestion gives it for the view; false when the user refused.
    bool startClosingSimulation(qint64 nSimulationId, qint64 nViewId = -1);
    // Asks every simulation once to write its display backup, for the view it was worked in last.
    void backupDisplay();

    // The registered simulation with that id, or null.
    ISimulation* getSimulation(qint64 nSimulationId) const;
    // The view's simulations in the order they were added; empty for a view not registered.
    QVector<qint64> getSimulationsIdList(qint64 nViewId) const;
    // The views that show the simulation, ascending.
    QVector<qint64> getSimulationViewIdList(qint64 nSimulationId) const;
    // True when the view is registered and shows the simulation.
    bool getIsSimulationInsideView(qint64 nViewId, qint64 nSimulationId) const;
    // The view's active simulation, -1 when none.
    qint64 getActiveSimulationId(qint64 nViewId) const;
    // Sets the view's active simulation (-1 clears it); a simulation the view does not show is refused.
    void setActiveSimulationId(qint64 nViewId, qint64 nSimulationId);
    // The simulation's items panel in the view; null when not shown or the panel is gone.
    IItemPanel* getItemPanel(qint64 nViewId, qint64 nSimulationId) const;
    // The view's items panels in the order the simulations were added (gone panels left out).
    QVector<IItemPanel*> getItemPanelList(qint64 nViewId) const;
    // The first simulation that recognises the identification, or -1.
    qint64 searchSimulation(const QByteArray& identification) const;
    // Ids of the registered simulations, in registration order.
    const QVector<qint64>& getSimulationIdList() const { return m_nSimulationIdList; }
    // Ids of the registered views, in registration order.
    QVector<qint64> getViewIdList() const;

    // Per-view display state.
    void setViewSimulationExtension(qint64 nViewId, qint64 nSimulationId, const DVector3D& vExtension);
    DVector3D getViewSimulationExtension(qint64 nViewId, qint64 nSimulationId) const;
    void setViewSimulationTransformationList(qint64 nViewId, qint64 nSimulationId, const QVector<QMatrix4x4>& list);
    QVector<QMatrix4x4> getViewSimulationTransformationList(qint64 nViewId, qint64 nSimulationId) const;
    void setSimulationEnableTransient(qint64 nViewId, qint64 nSimulationId, bool bEnable);
    bool getSimulationEnableTransient(qint64 nViewId, qint64 nSimulationId) const;
    void setSimulationTimeCode(qint64 nViewId, qint64 nSimulationId, double dTimeCode);
    // The time code; -1 while transient display is off unless bIgnoreTransient.
    double getSimulationTimeCode(qint64 nViewId, qint64 nSimulationId, bool bIgnoreTransient) const;

    // Solver processes and their output.
    IProcess* getSimulationProcess(qint64 nSimulationId) const;
    // Connects (or disconnects) a process's signals to the manager's process slots.
    void connectSimulationProcess(IProcess* pProcess, bool bConnect);
    // The lines of the simulation's runs; each run that ended has a last line telling how (runEndText),
    // followed by one saying why when a remote run failed.
    QStringList getSimulationProcessOutput(qint64 nSimulationId) const;
    QByteArray getSimulationProcessByteArray(qint64 nSimulationId) const;
    qint64 getSimulationProcessLineCount(qint64 nSimulationId) const;
    // Adds one line of the program's own to the simulation's terminal text.
    void appendSimulationProcessOutput(qint64 nSimulationId, const QString& sLine);
    // Empties the simulation's collected output.
    void clearSimulationProcessOutput(qint64 nSimulationId);

    // Closes every view and simulation; called before the application object goes.
    void shutdown();
    // Back to the empty start state, the next id 1; for tests.
    void reset();

signals:
    void SignalSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId);
    void SignalSimulationNameChanged(qint64 nSimulationId);
    void SignalSimulationTransientChanged(qint64 nSimulationId);
    void SignalSimulationProcessStateChanged(qint64 nSimulationId, QProcess::ProcessState eState);
    void SignalSimulationProcessDataChanged(qint64 nSimulationId);
    void SignalSimulationProcessReadyReadStandardError(qint64 nSimulationId);
    void SignalSimulationProcessReadyReadStandardOutput(qint64 nSimulationId);
    // The simulation left the view (its tab closed, the view removed), before its selectables go.
    void SignalSimulationRemoved(qint64 nViewId, qint64 nSimulationId);
    // The simulation is closed and gone: whoever kept its id (a dock, a kept selection) forgets it.
    void SignalSimulationClosed(qint64 nSimulationId);

public slots:
    void SlotItemPanelDeleted(qint64 nViewId, qint64 nSimulationId);
    void SlotSimulationNameChanged(qint64 nSimulationId);
    void SlotSimulationTransientChanged(qint64 nSimulationId);
    void SlotProcessStateChanged(qint64 nId, QProcess::ProcessState eState);
    void SlotProcessReadyReadStandardError(qint64 nId);
    void SlotProcessReadyReadStandardOutput(qint64 nId);

private:
    int simulationIndex(qint64 nSimulationId) const;
    int viewIndex(qint64 nViewId) const;
    // How recently the user worked in the view: higher is more recent (see getLastWorkedViewId).
    qint64 workRank(qint64 nViewId) const;
    // Index of the process that sent the current signal, -1 for a stranger.
    int senderProcessIndex() const;
    // Reads a channel of the sending process into its simulation's output.
    void readProcessChannel(bool standardError);
    // Connects or disconnects a panel with the manager and the selectable manager.
    void connectItemPanel(IItemPanel* pPanel, bool bConnect);
    // Removes and deletes the simulation's selectables in the view.
    void removeSimulationSelectables(qint64 nViewId, qint64 nSimulationId);
    // Unlists the simulation at the index, deletes it and ends its process.
    void destroySimulationAt(int index);

    // One simulation shown in one view: its display state and its items panel.
    struct SViewSimulation
    {
        qint64 nSimulationId = -1;
        double dTimeCode = -1.0;
        bool bEnableTransient = true;
        DVector3D vExtension{0, 0, 0};
        QVector<QMatrix4x4> mTransformationList{QMatrix4x4()};
        QPointer<IItemPanel> pItemPanel;
        // The panel went on its own (its widget was destroyed); it is not deleted again.
        bool bItemPanelDeleted = false;
    };
    // One registered view: its active simulation and the simulations it shows, in the order added.
    struct SView
    {
        qint64 nViewId = -1;
        qint64 nActiveSimulationId = -1;
        QVector<SViewSimulation> simulations;

        int position(qint64 nSimulationId) const;
        QVector<qint64> simulationIds() const;
    };
    // The entry of the simulation in the view, or null.
    SViewSimulation* entry(qint64 nViewId, qint64 nSimulationId);
    const SViewSimulation* entry(qint64 nViewId, qint64 nSimulationId) const;
    // Disconnects and deletes a panel that has not gone on its own.
    void deleteItemPanel(const SViewSimulation& simulation);
    // Makes the items panel of the simulation in the view and connects it; null when there is none.
    IItemPanel* makeItemPanel(qint64 nViewId, qint64 nSimulationId);

    mutable QMutex m_mutex;
    qint64 m_nLastSimulationId = 0;
    QVector<qint64> m_nSimulationIdList;
    QVector<ISimulation*> m_pSimulationList;
    QVector<IProcess*> m_pProcessList;
    std::vector<std::unique_ptr<CProcessOutput>> m_ProcessOutputList;
    QVector<qint64> m_nViewCountList;
    QVector<SView> m_Views;
    // Views set aside: out of the registry, their simulations still counted as shown there.
    QVector<SView> m_AsideViews;
    // The views worked in, the most recent last.
    QVector<qint64> m_nWorkedViewIdList;
};

// The one simulation manager of the program.
CSimulationManager* SimulationManager();

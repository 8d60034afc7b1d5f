#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class CBlockSimulation;
class IRemoteConnection;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

// The widgets of a block solver's "Start Run" form, by their object names.
struct SRunDialogForm
{
    QLabel* processCountT = nullptr;
    QLabel* threadT = nullptr;
    QComboBox* parallelMethodCB = nullptr;
    QSpinBox* processCountE = nullptr;
    QSpinBox* threadE = nullptr;
    QComboBox* performanceBalanceCB = nullptr;
    QComboBox* serverCB = nullptr;
    QPushButton* serverB = nullptr;
    QLineEdit* workingDirectoryE = nullptr;
    QPushButton* workingDirectoryB = nullptr;
    QLineEdit* solverPathE = nullptr;
    QPushButton* solverPathB = nullptr;
    QTableWidget* gridTable = nullptr;
    QPushButton* startB = nullptr;
    QPushButton* cancelB = nullptr;
};

// The form's widgets of a generated "Start Run" form class.
template <class Form>
SRunDialogForm runDialogForm(const Form& ui)
{
    SRunDialogForm form;
    form.processCountT = ui.m_pProcessCountT;
    form.threadT = ui.m_pThreadT;
    form.parallelMethodCB = ui.m_pParallelMethodCB;
    form.processCountE = ui.m_pProcessCountE;
    form.threadE = ui.m_pThreadE;
    form.performanceBalanceCB = ui.m_pPerformanceBalanceCB;
    form.serverCB = ui.m_pServerCB;
    form.serverB = ui.m_pServerB;
    form.workingDirectoryE = ui.m_pWorkingDirectoryE;
    form.workingDirectoryB = ui.m_pWorkingDirectoryB;
    form.solverPathE = ui.m_pSolverPathE;
    form.solverPathB = ui.m_pSolverPathB;
    form.gridTable = ui.m_pLocalRemoteGridTable;
    form.startB = ui.m_pStartB;
    form.cancelB = ui.m_pCancelB;
    return form;
}

// What the Pelmo and Corvu run dialogs do behind their forms: show the
// simulation's "Run." settings, write each change straight into the
// simulation (no undo step), choose servers, folders and files locally or on
// the main remote server, upload block grids, check a Start and ask whether
// to continue from saved results. Remote work goes over SFTP calls only; while
// one is waited for (a remote browser's included), the dialog's controls but
// Cancel are disabled, and Cancel ends the connection so the call returns at
// once. A remote check that the link broke under stops Start with a message
// naming the check: a failed link is never taken for a "no".
class CRunDialogSteps
{
public:
    // The dialog owns the form; the solver caption titles the solver chooser.
    CRunDialogSteps(QDialog* dialog, const SRunDialogForm& form, qint64 moduleType, const QString& solverCaption);

    // Binds a simulation of the module type and fills the form without writing; rejects for none.
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }
    // True while a remote operation is waited for.
    bool isBusy() const { return m_bBusy; }
    // While busy: ends the waited operation's connection (or the remote browser's), so it returns
    // at once without a message, and gives true; the dialog is rejected once the operation has
    // returned. Not busy: false.
    bool cancel();

    // One row per block: the local grid with an upload button, the remote grid with a browse button.
    void updateGridTable();

    void parallelMethodChanged(int index);
    void processCountChanged(int value);
    void threadChanged(int value);
    void performanceBalanceChanged(int index);
    void serverChanged(int index);
    void chooseServers();
    void workingDirectoryEdited();
    void chooseWorkingDirectory();
    void solverPathEdited();
    void chooseSolverPath();
    // A grid-table button at (row, column): column 0 uploads, column 1 browses.
    void gridButtonClicked(const QPoint& cell);
    // Checks the settings and accepts the dialog with the continue choice recorded.
    void start();

private:
    CBlockSimulation* simulation() const;
    // Writes one "Run." integer unless the form is being filled.
    void store(const char* key, qint64 value, qint64 defaultValue);
    void critical(const QString& title, const QString& text) const;
    // Process-count rows shown for a local run of a method other than 1; threads for methods other than 0.
    void applyLayout();
    // False (after the message) while the run is remote with no chosen server configured.
    bool checkMainServer(qint64* serverId) const;
    QString remoteCountText(qint64 count) const;
    // Checks of Start: true when the dialog may be accepted with *continueRun.
    bool checkStart(CBlockSimulation& simulation, bool* continueRun);
    // Uploads every file of the block's grid into the working directory's grids folder. An upload whose end
    // could not be confirmed (the link broke while the copy was put in place) still names the
    // remote grid in the block, and Start's size check decides.
    void upload(CBlockSimulation& simulation, int row, qint64 serverId);
    // Connects a new connection that Cancel can end; null when that fails (after one box telling why,
    // unless the connection told it) or was cancelled.
    IRemoteConnection* openConnection(std::unique_ptr<IRemoteConnection>* connection, qint64 serverId);
    // False (after the message) when a file of the block's local grid is missing beside the remote
    // grid or differs in size from its remote copy, or when the link broke meanwhile.
    bool checkRemoteGridFiles(IRemoteConnection& connection, const QString& remoteGrid, const QString& localGrid) const;
    // True (after the message) when the connection broke during the named step: what it answered
    // is no answer. The outcome says what did not happen.
    bool connectionLost(IRemoteConnection& connection, const QString& step, const QString& outcome) const;
    // Runs a remote browser's chooser: Cancel of the dialog ends the browser's connection meanwhile.
    QString browse(const std::function<QString()>& chooser);
    QLineEdit* remoteCellEdit(int row) const;

    QDialog* m_pDialog;
    SRunDialogForm m_Form;
    qint64 m_nModuleType;
    QString m_sSolverCaption;
    qint64 m_nSimulationId = -1;
    bool m_bFilling = false;
    bool m_bBusy = false;
    bool m_bCancelled = false;
    // The connection of the waited operation, for Cancel.
    IRemoteConnection* m_pConnection = nullptr;

    friend class CRunDialogBusy;
};

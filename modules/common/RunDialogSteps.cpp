/*
 * Drives a run dialog: it shows the stored run settings of a simulation, writes edits back to it,
 * browses and uploads on a remote server, and checks everything before the dialog is accepted.
 * setSimulationId() binds the simulation; the handlers then find it again by id, because it can go
 * while a dialog or a remote call is waited for. Remote work runs under CRunDialogBusy, which
 * locks the form and lets cancel() end the connection. After such a wait the code tests the cancel
 * flag and looks the simulation up anew before it stores anything.
 */
#include "modules/common/RunDialogSteps.h"

#include "data/io/CGridIO.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "modules/common/CBlockSimulation.h"
#include "modules/common/ModuleWindowShare.h"
#include "remote/CRemoteBrowser.h"
#include "remote/CServerProcessDialog.h"
#include "remote/IRemoteConnection.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/widgets/CCustomDataWidget.h"

#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>

#include <climits>
#include <memory>

namespace
{
const QString RemoteServerTitle = QStringLiteral("Remote Server");
const QString RemoteServerText = QStringLiteral("Please first select the remote server(s)");
const QString WorkingDirectoryTitle = QStringLiteral("Working Directory");

// A path holding a line break or another control character is never a valid run path.
bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// An empty path would turn into "/", the root folder, so the callers rule out an empty one first.
QString withTrailingSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// A message with what the server gave as the reason, and the path it concerns when the reason does not name it.
QString withReason(const QString& message, const QString& path, const QString& reason)
{
    if (reason.isEmpty())
        return QStringLiteral("%1\n%2").arg(message, path);
    return QStringLiteral("%1\n%2").arg(message, reason.contains(path) ? reason : path + QStringLiteral(": ") + reason);
}
} // namespace

// Disables every control of the form but Cancel while a remote operation is
// waited for, so nothing is clicked twice; Cancel (or Escape) meanwhile ends
// the operation's connection, and the dialog closes once it has returned.
class CRunDialogBusy
{
public:
    // Locks the form for the lifetime of the guard, so each way out of a remote operation, early
    // returns included, unlocks it again.
    explicit CRunDialogBusy(CRunDialogSteps& steps) : m_Steps(steps)
    {
        const SRunDialogForm& f = steps.m_Form;
        for (QWidget* widget : {static_cast<QWidget*>(f.parallelMethodCB), static_cast<QWidget*>(f.processCountE),
                                static_cast<QWidget*>(f.threadE), static_cast<QWidget*>(f.performanceBalanceCB),
                                static_cast<QWidget*>(f.serverCB), static_cast<QWidget*>(f.serverB),
                                static_cast<QWidget*>(f.workingDirectoryE), static_cast<QWidget*>(f.workingDirectoryB),
                                static_cast<QWidget*>(f.solverPathE), static_cast<QWidget*>(f.solverPathB),
                                static_cast<QWidget*>(f.gridTable), static_cast<QWidget*>(f.startB)})
        {
            // The state is noted before it is changed: a control that was disabled already, such
            // as the server button in a local run, must not come back enabled.
            m_Widgets.append({widget, widget->isEnabled()});
            widget->setEnabled(false);
        }
        steps.m_bBusy = true;
        // Only the start of a new wait clears this flag. It outlives the guard, so a caller can
        // still test it after the guard's scope has ended.
        steps.m_bCancelled = false;
    }
    ~CRunDialogBusy()
    {
        for (const auto& entry : m_Widgets)
            entry.first->setEnabled(entry.second);
        m_Steps.m_bBusy = false;
        // The pointer is only borrowed for cancel(); the operation that opened the connection owns
        // it.
        m_Steps.m_pConnection = nullptr;
        // Cancelled: the dialog closes once the handler has returned.
        if (m_Steps.m_bCancelled)
            QMetaObject::invokeMethod(m_Steps.m_pDialog, "reject", Qt::QueuedConnection);
    }
    // A copy would unlock the form a second time, while the other guard may still be waiting.
    CRunDialogBusy(const CRunDialogBusy&) = delete;
    CRunDialogBusy& operator=(const CRunDialogBusy&) = delete;

private:
    CRunDialogSteps& m_Steps;
    // Each locked control with the enabled state it had before.
    QVector<QPair<QWidget*, bool>> m_Widgets;
};

// Fills nothing yet; the form shows stored values once setSimulationId() has been called.
CRunDialogSteps::CRunDialogSteps(QDialog* dialog, const SRunDialogForm& form, qint64 moduleType,
                                 const QString& solverCaption)
    : m_pDialog(dialog), m_Form(form), m_nModuleType(moduleType), m_sSolverCaption(solverCaption)
{
}

// Null when the simulation is gone, belongs to another module type or is of another class. Use the
// result only up to the next wait and then ask again.
CBlockSimulation* CRunDialogSteps::simulation() const
{
    return dynamic_cast<CBlockSimulation*>(ModuleWindowShare::findSimulation(m_nSimulationId, m_nModuleType));
}

void CRunDialogSteps::critical(const QString& title, const QString& text) const
{
    // What a cancelled operation met is not news to the user.
    if (m_bCancelled)
        return;
    Prompt().message(m_pDialog, PromptCritical, title, text, PromptButton::Ok);
}

// True means a wait was under way and has been told to end; the dialog is then closed by the
// guard, not by the caller. False means nothing was waited for.
bool CRunDialogSteps::cancel()
{
    if (!m_bBusy)
        return false;
    m_bCancelled = true;
    // While a path is browsed there is no connection of this class; the browser, a child of the
    // dialog, holds its own and is ended instead.
    if (m_pConnection)
        m_pConnection->endConnection();
    else if (CRemoteBrowser* browser = m_pDialog->findChild<CRemoteBrowser*>())
        browser->endConnection();
    return true;
}

// Runs a remote chooser with the form locked. A path that arrives after a cancel is dropped, and
// the callers take an empty path as nothing chosen.
QString CRunDialogSteps::browse(const std::function<QString()>& chooser)
{
    CRunDialogBusy busy(*this);
    const QString path = chooser();
    return m_bCancelled ? QString() : path;
}

// Ask this right after a remote call and before its result is used: a plain "no" and a dead
// connection can look alike in that result. It tells the user itself, so on true the caller just
// stops.
bool CRunDialogSteps::connectionLost(IRemoteConnection& connection, const QString& step, const QString& outcome) const
{
    if (connection.isConnected())
        return false;
    const QString reason = connection.errorString();
    QString text =
        QStringLiteral("The connection to %1 was lost during %2: %3.").arg(remoteServerName(connection), step, outcome);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    critical(QStringLiteral("Connection Lost"), text);
    return true;
}

// The caller's unique_ptr owns the connection, and the pointer returned is valid only as long as
// that lives. Null means cancelled or failed, and a failure has been told already.
IRemoteConnection* CRunDialogSteps::openConnection(std::unique_ptr<IRemoteConnection>* connection, qint64 serverId)
{
    connection->reset(createRemoteConnection());
    // Set before the connect starts, so that cancel() can also end a connect that is still under
    // way.
    m_pConnection = connection->get();
    if (m_bCancelled)
        return nullptr;
    const bool connected = m_pConnection->startConnection(serverId);
    if (m_bCancelled)
        return nullptr;
    // One box for a failed connect: the connection's own, or this one when it told nothing.
    if (!connected)
        tellConnectFailure(*m_pConnection, m_pDialog);
    return connected ? m_pConnection : nullptr;
}

QString CRunDialogSteps::remoteCountText(qint64 count) const
{
    return QStringLiteral("Remote (%1 processes)").arg(count);
}

// ---------------------------------------------------------------------------
// Filling and layout

void CRunDialogSteps::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = simulationId;
    CBlockSimulation* bound = simulation();
    // Without a simulation of this module there is nothing to show or edit, so the dialog closes
    // itself.
    if (!bound)
    {
        m_nSimulationId = -1;
        m_pDialog->reject();
        return;
    }
    // The widgets' handlers only lay out while the stored values are shown.
    m_bFilling = true;
    m_Form.parallelMethodCB->setCurrentIndex(int(bound->getParameterInt("Run.ParallelMethod", 0)));
    // The stored value has 64 bits and the spin box takes an int, so 5000000000 is cut to
    // 2147483647 rather than wrapped. This changes only what is shown; while filling, nothing is
    // written back.
    m_Form.processCountE->setValue(int(qBound<qint64>(INT_MIN, bound->getParameterInt("Run.ProcessCount", 1), INT_MAX)));
    m_Form.threadE->setValue(int(qBound<qint64>(INT_MIN, bound->getParameterInt("Run.ThreadPerRank", 1), INT_MAX)));
    m_Form.performanceBalanceCB->setCurrentIndex(int(bound->getParameterInt("Run.PerformanceBalance", 1)));
    m_Form.serverCB->setCurrentIndex(bound->getParameterBool("Run.IsRemoteServer", false) ? 1 : 0);
    m_Form.serverCB->setItemText(1, remoteCountText(bound->getRemoteServerProcessCount()));
    m_Form.workingDirectoryE->setText(bound->getWorkingDirectory());
    m_Form.solverPathE->setText(bound->getSolverPath());
    // Called directly because a combo box set to the index it already has emits no change, and the
    // layout would then stay as it was.
    applyLayout();
    updateGridTable();
    m_bFilling = false;
}

// Method 0 hides the threads and method 1 the process count; another method shows both. A remote
// run hides the process count in each case, as the counts belong to the servers there, and shows
// the grid table.
void CRunDialogSteps::applyLayout()
{
    const int method = m_Form.parallelMethodCB->currentIndex();
    const bool remote = m_Form.serverCB->currentIndex() == 1;
    const bool processes = method != 1 && !remote;
    m_Form.processCountT->setVisible(processes);
    m_Form.processCountE->setVisible(processes);
    m_Form.threadT->setVisible(method != 0);
    m_Form.threadE->setVisible(method != 0);
    m_Form.serverB->setEnabled(remote);
    m_Form.gridTable->setVisible(remote);
}

// Writes one run setting to the bound simulation, or nothing while the form is being filled:
// showing a value must not count as an edit.
void CRunDialogSteps::store(const char* key, qint64 value, qint64 defaultValue)
{
    if (m_bFilling)
        return;
    if (CBlockSimulation* bound = simulation())
        bound->setParameter(QLatin1String(key), value, defaultValue);
}

// The layout follows the index even while the form is filled; store() then leaves the simulation
// alone.
void CRunDialogSteps::parallelMethodChanged(int index)
{
    applyLayout();
    store("Run.ParallelMethod", index, 0);
}

void CRunDialogSteps::processCountChanged(int value)
{
    store("Run.ProcessCount", value, 1);
}

void CRunDialogSteps::threadChanged(int value)
{
    store("Run.ThreadPerRank", value, 1);
}

void CRunDialogSteps::performanceBalanceChanged(int index)
{
    store("Run.PerformanceBalance", index, 1);
}

void CRunDialogSteps::serverChanged(int index)
{
    // Done before the filling test, so the controls fit the stored choice as well as one made by
    // the user.
    applyLayout();
    if (m_bFilling)
        return;
    if (CBlockSimulation* bound = simulation())
        bound->setParameter(QStringLiteral("Run.IsRemoteServer"), index == 1, false);
}

// ---------------------------------------------------------------------------
// Servers, folders and files

void CRunDialogSteps::chooseServers()
{
    CBlockSimulation* bound = simulation();
    if (!bound)
        return;
    CServerProcessDialog dialog(nullptr);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/computer.png")));
    dialog.setWindowTitle(QStringLiteral("Remote Servers"));
    dialog.setServerProcessCountList(bound->getRemoteServerIdList(), bound->getRemoteServerProcessCountList());
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The simulation may have gone while the server dialog was open, so it is looked up again
    // before the lists are stored.
    bound = simulation();
    if (!bound)
        return;
    // The two lists belong together by position: a count is that of the server at the same place.
    bound->setRemoteServerIdList(dialog.getServerIdList());
    bound->setRemoteServerProcessCountList(dialog.getProcessCountList());
    // Counts of 4 and 8 give the entry "Remote (12 processes)".
    qint64 total = 0;
    for (qint64 count : dialog.getProcessCountList())
        total += count;
    m_Form.serverCB->setItemText(1, remoteCountText(total));
}

// Gives the main server's id, or tells the user to select servers and returns false with the id at
// -1.
bool CRunDialogSteps::checkMainServer(qint64* serverId) const
{
    const CBlockSimulation* bound = simulation();
    *serverId = bound ? bound->getMainRemoteServerId() : -1;
    if (*serverId != -1)
        return true;
    critical(RemoteServerTitle, RemoteServerText);
    return false;
}

// The text is stored as typed; whether the folder exists is tested only at the start of a run.
void CRunDialogSteps::workingDirectoryEdited()
{
    if (CBlockSimulation* bound = simulation())
        bound->setWorkingDirectory(m_Form.workingDirectoryE->text());
}

void CRunDialogSteps::solverPathEdited()
{
    if (CBlockSimulation* bound = simulation())
        bound->setSolverPath(m_Form.solverPathE->text());
}

void CRunDialogSteps::chooseWorkingDirectory()
{
    if (m_bBusy)
        return;
    const QString caption = QStringLiteral("Select Working Directory");
    QString path;
    if (m_Form.serverCB->currentIndex() == 1)
    {
        // A remote folder can only be browsed on a server, so one must have been chosen before.
        qint64 server = -1;
        if (!checkMainServer(&server))
            return;
        const QString start = m_Form.workingDirectoryE->text();
        // The form stays locked while the remote browser is open; the local one below needs no
        // such guard because no connection is waited for.
        path = browse([&] { return CRemoteBrowser::getExistingDirectory(server, m_pDialog, caption, start); });
    }
    else
    {
        path = CFileBrowser::getExistingDirectory(m_pDialog, caption, m_Form.workingDirectoryE->text(),
                                                  QFileDialog::ShowDirsOnly);
    }
    if (path.isEmpty())
        return;
    // setText() does not emit editingFinished, so the new path is stored by the direct call that
    // follows.
    m_Form.workingDirectoryE->setText(path);
    workingDirectoryEdited();
}

// Works like the choice of the working directory, for one file; a cancelled or empty choice leaves
// the stored path alone.
void CRunDialogSteps::chooseSolverPath()
{
    if (m_bBusy)
        return;
    QString path;
    if (m_Form.serverCB->currentIndex() == 1)
    {
        qint64 server = -1;
        if (!checkMainServer(&server))
            return;
        const QString start = m_Form.solverPathE->text();
        path = browse([&] { return CRemoteBrowser::getOpenFileName(server, m_pDialog, m_sSolverCaption, start, QString()); });
    }
    else
    {
        path = CFileBrowser::getOpenFileName(m_pDialog, m_sSolverCaption, m_Form.solverPathE->text(), QString());
    }
    if (path.isEmpty())
        return;
    m_Form.solverPathE->setText(path);
    solverPathEdited();
}

// ---------------------------------------------------------------------------
// Grid table

void CRunDialogSteps::updateGridTable()
{
    const CBlockSimulation* bound = simulation();
    // A table row is the position of a block in this list, and the button handler relies on that.
    // With no simulation the table is emptied.
    const QVector<CItem*> blocks = bound ? bound->getItemList(0) : QVector<CItem*>();
    QTableWidget* table = m_Form.gridTable;
    table->setRowCount(blocks.size());
    for (int row = 0; row < blocks.size(); ++row)
    {
        const QString local = blocks.at(row)->getGridAbsoluteFileName();
        auto* localCell = new CCustomDataWidget(nullptr);
        localCell->initializeTextButton(local, QString(), true, QIcon(QStringLiteral(":/Icons/upload.png")),
                                        QStringLiteral("Upload to working directory"));
        // The id holds the row in x and the column in y; it comes back with the click and tells
        // which button was meant.
        localCell->setId(QPoint(row, 0));
        auto* remoteCell = new CCustomDataWidget(nullptr);
        remoteCell->initializeTextButton(blocks.at(row)->getGridRemoteFileName(), local, false,
                                         QIcon(QStringLiteral(":/Icons/Browse.png")),
                                         QStringLiteral("Browse grid file"));
        remoteCell->setId(QPoint(row, 1));
        // The connection is made by signature text, so the dialog must declare a slot of exactly
        // this name and these arguments; a mismatch shows only at run time.
        for (CCustomDataWidget* cell : {localCell, remoteCell})
            QObject::connect(cell, SIGNAL(SignalPushButton_clicked(QPoint, qint64)), m_pDialog,
                             SLOT(SlotCustomPushButtonClicked(QPoint, qint64)));
        // The table takes ownership of the cell widgets and deletes those they replace, so a
        // refill needs no clean-up here.
        table->setCellWidget(row, 0, localCell);
        table->setCellWidget(row, 1, remoteCell);
    }
    table->resizeColumnsToContents();
}

// Null when the row has no cell of this kind; the callers test for it.
QLineEdit* CRunDialogSteps::remoteCellEdit(int row) const
{
    auto* cell = qobject_cast<CCustomDataWidget*>(m_Form.gridTable->cellWidget(row, 1));
    return cell ? cell->getLineEdit(0) : nullptr;
}

// Column 1 browses for a grid that is already on the server, column 0 uploads the local one. Both
// need a main server.
void CRunDialogSteps::gridButtonClicked(const QPoint& cell)
{
    if (m_bBusy)
        return;
    CBlockSimulation* bound = simulation();
    if (!bound)
        return;
    qint64 server = -1;
    if (!checkMainServer(&server))
        return;
    const QVector<CItem*> blocks = bound->getItemList(0);
    const int row = cell.x();
    // The row was fixed when the table was filled; there may be fewer blocks by now.
    if (row < 0 || row >= blocks.size())
        return;
    if (cell.y() == 1)
    {
        QLineEdit* edit = remoteCellEdit(row);
        const QString start = edit ? edit->text() : QString();
        const QString path = browse([&] {
            return CRemoteBrowser::getOpenFileName(server, m_pDialog, QStringLiteral("Select remote file location"),
                                                   start, QString());
        });
        // The simulation and the block are fetched anew after the browser has closed; value()
        // gives null when the row no longer exists.
        bound = simulation();
        CItem* block = bound ? bound->getItemList(0).value(row) : nullptr;
        if (path.isEmpty() || !block)
            return;
        block->setGridRemoteFileName(path);
        if (edit)
            edit->setText(path);
    }
    else if (cell.y() == 0)
    {
        upload(*bound, row, server);
    }
}

namespace
{
// The path of a file of a grid relative to the grid file's folder: where its copy goes beside the copy of the grid.
QString besideGrid(const QString& grid, const QString& file)
{
    // For the grid "/data/wing.x" the file "/data/parts/wing.q" gives "parts/wing.q", so a
    // subfolder is kept on the server too.
    return QFileInfo(grid).absoluteDir().relativeFilePath(file);
}
} // namespace

// Compares the remote copy of a grid with its local files by presence and size, not by content. It
// returns false after telling the user what is wrong, and true when nothing speaks against the
// copy.
bool CRunDialogSteps::checkRemoteGridFiles(IRemoteConnection& connection, const QString& remoteGrid,
                                           const QString& localGrid) const
{
    // The files of the local grid lie beside the remote grid under their own names, as uploaded.
    const QString remoteDirectory = remoteGrid.left(remoteGrid.lastIndexOf(QLatin1Char('/')) + 1);
    // For "/work/grids/wing.x" the folder is "/work/grids/" and the name "wing.x". When the user
    // picked a remote grid of another name, the names of its other files are not known, and only
    // the main file is compared.
    const bool sameName = QFileInfo(localGrid).fileName() == remoteGrid.mid(remoteDirectory.size());
    // Without a local grid file there is nothing to compare with; the list is then empty and the
    // check passes.
    const QStringList files =
        localGrid.isEmpty() || !QFileInfo(localGrid).isFile() ? QStringList() : CGridIO::getGridFileList(localGrid);
    for (const QString& file : files)
    {
        const bool main = QFileInfo(file) == QFileInfo(localGrid);
        if (!main && !sameName)
            continue;
        const QString remote = main ? remoteGrid : remoteDirectory + besideGrid(localGrid, file);
        const CDataPack info = connection.pathInfo(remote);
        // Asked before the answer is read, so a lost connection is not reported as a missing file.
        if (connectionLost(connection, QStringLiteral("the check of the size of the remote grid file '%1'").arg(remote),
                           QStringLiteral("nothing was started")))
            return false;
        if (!info.getParameterBool(QStringLiteral("IsFile"), false))
        {
            critical(QStringLiteral("Invalid Grid"), QStringLiteral("Failed to locate remote grid file '%1'").arg(remote));
            return false;
        }
        const qint64 remoteSize = info.getParameterInt(QStringLiteral("Size"), -1);
        const qint64 localSize = QFileInfo(file).size();
        // A file the connection gives no size for cannot be compared.
        if (remoteSize < 0 || remoteSize == localSize)
            continue;
        critical(QStringLiteral("Invalid Grid"),
                 QStringLiteral("The remote grid file '%1' on %2 holds %3 bytes, but its local file %4 holds %5: "
                                "upload the grid again")
                     .arg(remote, remoteServerName(connection), QString::number(remoteSize),
                          QDir::toNativeSeparators(file), QString::number(localSize)));
        return false;
    }
    return true;
}

// Copies the grid of a block with all its files into the "grids" folder of the working directory
// and then records the remote name. The name is recorded only after the transfer, so a cancelled
// or plainly failed upload leaves the old one in place.
void CRunDialogSteps::upload(CBlockSimulation& bound, int row, qint64 serverId)
{
    QString directory = m_Form.workingDirectoryE->text().trimmed();
    if (directory.isEmpty())
    {
        critical(WorkingDirectoryTitle, QStringLiteral("Please set the simulation working directory"));
        return;
    }
    directory = withTrailingSlash(directory);
    const QString grids = directory + QStringLiteral("grids");
    // The id is kept rather than the block, which may be deleted during the transfer.
    const qint64 blockId = bound.getItemList(0).at(row)->getId();
    const QString local = bound.getItemList(0).at(row)->getGridAbsoluteFileName();
    // The working directory "/work" and the local grid "/data/wing.x" give "/work/grids/wing.x".
    const QString remote = grids + QLatin1Char('/') + QFileInfo(local).fileName();

    // Another block's grid of the same file name would be replaced under it.
    for (const CItem* other : bound.getItemList(0))
    {
        // Blocks that share one local file may share its copy as well, since the upload writes the
        // same grid again.
        if (other->getId() == blockId || other->getGridRemoteFileName() != remote ||
            other->getGridAbsoluteFileName() == local)
            continue;
        const QString text = QStringLiteral("The remote grid file %1 holds the grid of block '%2' (%3). Overwrite it?")
                                 .arg(remote, other->getName(0), other->getGridAbsoluteFileName());
        // No is the default button, so a careless key press does not replace the other grid.
        if (Prompt().message(m_pDialog, PromptWarning, QStringLiteral("Overwrite Grid"), text,
                             PromptButton::Yes | PromptButton::No, PromptButton::No) != PromptButton::Yes)
            return;
        // One consent is enough, as all blocks found here share the one remote file.
        break;
    }

    // A grid whose files could not be found beside its copy is not sent at all.
    const QString problem = CGridIO::gridFileListProblem(local);
    if (!problem.isEmpty())
    {
        critical(QStringLiteral("Upload Failed"), QStringLiteral("Failed to upload grid file %1\n%2")
                                                       .arg(QDir::toNativeSeparators(local), problem));
        return;
    }
    // The file whose transfer failed, if one did, why, and whether the server may have finished it.
    QString failed;
    QString failedTarget;
    QString reason;
    QString server;
    bool unconfirmed = false;
    {
        // Declared before the connection and so destroyed after it: the form is unlocked once the
        // connection is gone. The results needed later are kept in the variables outside this
        // scope.
        CRunDialogBusy busy(*this);
        std::unique_ptr<IRemoteConnection> connection;
        if (!openConnection(&connection, serverId))
            return;
        server = remoteServerName(*connection);
        // The answer is held back until the connection has been tested, or a lost connection would
        // be told as a missing folder.
        const bool located = connection->isDirectory(directory);
        if (connectionLost(*connection, QStringLiteral("the check of the working directory"),
                           QStringLiteral("nothing was uploaded")))
            return;
        if (!located)
        {
            critical(WorkingDirectoryTitle, QStringLiteral("Failed to locate working directory %1").arg(directory));
            return;
        }
        // Every file the grid is made of goes beside the others, under the names the grid gives them:
        // the solver opens them by their prefix, or as a layout names them.
        QStringList folders{grids};
        const QStringList files = CGridIO::getGridFileList(local);
        for (const QString& file : files)
        {
            // The file "parts/wing.q" needs the folder "grids/parts". Folders are collected
            // without repeats, and "grids" opens the list, so it is made before those inside it.
            const QString folder = QFileInfo(grids + QLatin1Char('/') + besideGrid(local, file)).path();
            if (!folders.contains(folder))
                folders.append(folder);
        }
        for (const QString& folder : qAsConst(folders))
        {
            const bool made = connection->createDirectory(folder, folder != grids);
            if (connectionLost(*connection, QStringLiteral("the creation of the folder %1").arg(folder),
                               QStringLiteral("the grid was not uploaded")))
                return;
            if (!made)
            {
                critical(QStringLiteral("Grids Directory"),
                         withReason(QStringLiteral("Failed to grids directory in %1 on %2").arg(directory, server),
                                    folder, connection->errorString()));
                return;
            }
        }
        for (const QString& file : files)
        {
            const QString target = grids + QLatin1Char('/') + besideGrid(local, file);
            // A result of zero or less counts as a failed transfer.
            if (connection->uploadFile(file, target, true) <= 0)
            {
                failed = file;
                failedTarget = target;
                // The reason and the unconfirmed mark are read now because the connection does not
                // outlive this scope.
                reason = connection->errorString();
                unconfirmed = connection->isLastJobUnconfirmed();
                break;
            }
        }
    }
    // After a cancel nothing is recorded or told; the guard has already queued the closing of the
    // dialog.
    if (m_bCancelled)
        return;
    // An unconfirmed transfer is no plain failure: it goes on below, where the name is recorded
    // and a warning is shown.
    if (!failed.isEmpty() && !unconfirmed)
    {
        QString text = QStringLiteral("Failed to upload grid file %1 to %2 on %3")
                           .arg(QDir::toNativeSeparators(failed), failedTarget, server);
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        critical(QStringLiteral("Upload Failed"), text);
        return;
    }
    // The simulation may have gone while the transfer was waited for.
    CBlockSimulation* current = simulation();
    // Found by id, as the row may hold another block by now.
    CItem* block = current ? current->getItem(blockId, -1) : nullptr;
    if (!block)
        return;
    block->setGridRemoteFileName(remote);
    if (QLineEdit* edit = remoteCellEdit(row))
        edit->setText(remote);
    // The copy may stand in its place: Start compares its size.
    if (unconfirmed)
    {
        QString text = QStringLiteral("The end of the upload of grid file %1 could not be confirmed: the connection to "
                                      "%2 was lost while the file was put in place. Start compares the size of each "
                                      "remote grid file with its local file.")
                           .arg(QDir::toNativeSeparators(failed), server);
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        Prompt().message(m_pDialog, PromptWarning, QStringLiteral("Upload Not Confirmed"), text, PromptButton::Ok);
    }
}

// ---------------------------------------------------------------------------
// Start

void CRunDialogSteps::start()
{
    if (m_bBusy)
        return;
    CBlockSimulation* bound = simulation();
    if (!bound)
        return;
    // Texts typed but not yet confirmed count as edited.
    workingDirectoryEdited();
    solverPathEdited();
    bool continueRun = false;
    {
        // The form is locked for all the checks. The scope ends before the result is stored, so
        // the dialog is unlocked when it is accepted.
        CRunDialogBusy busy(*this);
        if (!checkStart(*bound, &continueRun))
            return;
    }
    // The last remote call may have succeeded although the user cancelled meanwhile; the run must
    // not start then.
    if (m_bCancelled)
        return;
    bound = simulation();
    if (!bound)
        return;
    // Stored only after all checks have passed, so a refused start leaves the earlier choice as it
    // was.
    bound->setIsContinueSimulation(continueRun);
    m_pDialog->accept();
}

// Checks in turn the servers or process count, the working directory, the solver, the remote grids
// and the saved results. The first problem is told to the user and ends the start with false.
// continueRun is set only near the end, once the results folder has been read.
bool CRunDialogSteps::checkStart(CBlockSimulation& bound, bool* continueRun)
{
    // Kept to notice when the dialog is bound to another simulation during a remote call.
    const qint64 simulationId = m_nSimulationId;
    const bool remote = bound.getParameterBool("Run.IsRemoteServer", false);
    std::unique_ptr<IRemoteConnection> connection;
    if (remote)
    {
        // Servers removed from the preferences count neither as chosen nor for processes.
        if (bound.getRemoteServerIdList().isEmpty() || bound.getMainRemoteServerId() == -1)
        {
            critical(QStringLiteral("Invalid Servers"), QStringLiteral("Please set the remote server(s)"));
            return false;
        }
        if (bound.getRemoteServerProcessCount() <= 0)
        {
            critical(QStringLiteral("Invalid Process"), QStringLiteral("Please set a valid process count"));
            return false;
        }
        // This one connection serves all the remote checks below and closes when the function
        // returns.
        if (!openConnection(&connection, bound.getMainRemoteServerId()))
            return false;
    }
    else if (m_Form.processCountE->value() <= 0)
    {
        critical(QStringLiteral("Invalid Process"), QStringLiteral("Please set a valid process count"));
        return false;
    }

    QString directory = m_Form.workingDirectoryE->text();
    if (remote && !directory.isEmpty())
        directory = withTrailingSlash(directory);
    const QString started = QStringLiteral("nothing was started");
    // An empty path or one with control characters is refused here and never sent to the server.
    const bool directoryValid = !directory.isEmpty() && !hasControlCharacter(directory) &&
                                (remote ? connection->isDirectory(directory) : QFileInfo(directory).isDir());
    // Tested before the path is blamed: without a connection the folder looks missing even when it
    // is there.
    if (remote && connectionLost(*connection, QStringLiteral("the check of the working directory"), started))
        return false;
    if (!directoryValid)
    {
        critical(WorkingDirectoryTitle, QStringLiteral("Please set a valid working directory"));
        return false;
    }
    const QString solver = m_Form.solverPathE->text();
    bool solverValid = !solver.isEmpty() && !hasControlCharacter(solver);
    if (solverValid)
    {
        const QFileInfo info(solver);
        // A local solver must also be executable; on a server only its presence as a file is
        // tested.
        solverValid = remote ? connection->isFile(solver) : info.isFile() && info.isExecutable();
    }
    if (remote && connectionLost(*connection, QStringLiteral("the check of the solver path"), started))
        return false;
    if (!solverValid)
    {
        critical(QStringLiteral("Solver Path"), QStringLiteral("Please set a valid solver path"));
        return false;
    }

    // The blocks are read again: the simulation may have gone during a waited call.
    CBlockSimulation* current = simulation();
    // Another simulation bound in the meantime would be checked with the paths of the first one,
    // so the start is given up.
    if (!current || m_nSimulationId != simulationId)
        return false;
    const QVector<CItem*> blocks = current->getItemList(0);
    if (remote)
    {
        // Blocks of one grid file share its files: their sizes are compared once.
        QSet<QPair<QString, QString>> compared;
        for (const CItem* block : blocks)
        {
            const QString grid = block->getGridRemoteFileName();
            // A block without a remote name counts as not located, and the server is not asked.
            const bool located = !grid.isEmpty() && connection->isFile(grid);
            if (connectionLost(*connection, QStringLiteral("the check of the remote grid file '%1'").arg(grid), started))
                return false;
            if (!located)
            {
                critical(QStringLiteral("Invalid Grid"),
                         QStringLiteral("Failed to locate remote grid file '%1'").arg(grid));
                return false;
            }
            const QPair<QString, QString> files(grid, block->getGridAbsoluteFileName());
            // Presence is tested for every block, but the size check is skipped for a pair of
            // remote and local file already seen.
            if (compared.contains(files))
                continue;
            compared.insert(files);
            if (!checkRemoteGridFiles(*connection, files.first, files.second))
                return false;
        }
    }

    // A "save" folder that does not exist leaves the entries empty, which means a new run without
    // a question.
    const QString save = withTrailingSlash(directory) + QStringLiteral("save");
    QStringList entries;
    if (remote)
    {
        if (connection->pathInfo(save).getParameterBool(QStringLiteral("IsDirectory"), false))
            entries = connection->listDirectory(save).getParameterStringList(QStringLiteral("FileList"), QStringList());
        if (connectionLost(*connection, QStringLiteral("the check of the saved results in %1").arg(save), started))
            return false;
    }
    else
    {
        QDir saved(save);
        if (saved.exists())
        {
            // Leaves out "." and "..", which are no saved results but would be compared with the
            // block name below.
            saved.setFilter(saved.filter() | QDir::NoDotAndDotDot);
            entries = saved.entryList();
        }
    }
    // Looked up once more, because listing the remote folder was another wait.
    current = simulation();
    if (!current)
        return false;
    const QVector<CItem*> present = current->getItemList(0);
    *continueRun = false;
    // With no blocks there is no name to look for, so the run counts as a new one.
    if (present.isEmpty())
        return true;
    // Saved results are recognised by the name of the first block alone: with the block "wing" an
    // entry "wing_10.dat" counts as an earlier result.
    const QString prefix = present.first()->getName(0);
    for (const QString& entry : entries)
    {
        if (!entry.startsWith(prefix))
            continue;
        QMenu menu;
        QAction* continueA = menu.addAction(QStringLiteral("Continue Simulation"));
        QAction* restartA = menu.addAction(QStringLiteral("Restart Simulation"));
        QAction* chosen = Prompt().menu(&menu, QCursor::pos());
        // Leaving the menu without one of the two choices stops the start, so old results are
        // neither continued nor restarted by accident.
        if (chosen != continueA && chosen != restartA)
            return false;
        *continueRun = chosen == continueA;
        // One matching entry is enough, so the question is asked only once.
        break;
    }
    return true;
}

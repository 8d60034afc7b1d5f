/*
 * Lets the user pick files or a directory on a remote server and gives back absolute paths. The
 * static entry points go through choose, which sets the mode, connects, and shows the dialog only
 * when a connection stands. Visited places are kept in a back and a forward history, each a pair
 * of parallel lists of paths and server ids; the last back entry is the place shown. Moving around
 * changes these histories first and then calls updateList, which lists that place from the server.
 * The file name field carries the selection to the Select button, which checks the paths on the
 * server before accepting.
 */
#include "remote/CRemoteBrowser.h"

#include "ui_CRemoteBrowser.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "framework/TavloResources.h"
#include "remote/IRemoteConnection.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace
{
// Font weight of directory entries; entries above the threshold are directories.
constexpr int DirectoryWeight = 75;
// An entry's kind is held only in its font weight: 75 lies above 57 and reads as a directory,
// while a file keeps the list font's own weight, which must therefore not exceed 57.
constexpr int DirectoryWeightThreshold = 57;
}

CRemoteBrowser::CRemoteBrowser(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CRemoteBrowser)
{
    initTavloResources();
    m_pUi->setupUi(this);
    m_pUi->m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
}

CRemoteBrowser::~CRemoteBrowser()
{
    delete m_pConnection;
    delete m_pUi;
}

// ---------------------------------------------------------------------------
// Entry points

QStringList CRemoteBrowser::choose(Mode_e eMode, qint64 nServerId, QWidget* parent, const QString& sCaption,
                                   const QString& sDirectory)
{
    CRemoteBrowser browser(parent);
    browser.setWindowTitle(sCaption);
    browser.m_nServerId = nServerId;
    browser.m_sStartDirectory = sDirectory;
    browser.setIsMultipleSelection(eMode == OpenFiles);
    browser.m_bIsMustExist = eMode != SaveFile;
    browser.m_bIsConfirmOverwrite = eMode == SaveFile;
    browser.m_bIsDirectoryMode = eMode == ExistingDirectory;
    browser.setSelectButtonText(eMode == SaveFile ? QStringLiteral("Save") : QStringLiteral("Select"));
    if (!browser.initializeData())
        return QStringList();
    keepReturnForDialog();
    if (Prompt().dialog(&browser) != QDialog::Accepted)
        return QStringList();
    return browser.m_lstSelectedPaths;
}

QString CRemoteBrowser::getOpenFileName(qint64 nServerId, QWidget* parent, const QString& sCaption,
                                        const QString& sDirectory, const QString&)
{
    return choose(OpenFile, nServerId, parent, sCaption, sDirectory).value(0);
}

QStringList CRemoteBrowser::getOpenFileNames(qint64 nServerId, QWidget* parent, const QString& sCaption,
                                             const QString& sDirectory, const QString&)
{
    return choose(OpenFiles, nServerId, parent, sCaption, sDirectory);
}

QString CRemoteBrowser::getSaveFileName(qint64 nServerId, QWidget* parent, const QString& sCaption,
                                        const QString& sDirectory, const QString&)
{
    return choose(SaveFile, nServerId, parent, sCaption, sDirectory).value(0);
}

QString CRemoteBrowser::getExistingDirectory(qint64 nServerId, QWidget* parent, const QString& sCaption,
                                             const QString& sDirectory)
{
    return choose(ExistingDirectory, nServerId, parent, sCaption, sDirectory).value(0);
}

// The flag and the list's selection mode change together: the flag also decides whether Select
// splits the name field into several names or takes it whole, spaces included.
void CRemoteBrowser::setIsMultipleSelection(bool bMultiple)
{
    m_bIsMultipleSelection = bMultiple;
    m_pUi->m_pList->setSelectionMode(bMultiple ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
}

void CRemoteBrowser::setSelectButtonText(const QString& sText)
{
    m_pUi->m_pSelectB->setText(sText);
}

void CRemoteBrowser::setFilterList(const QStringList& names, const QStringList& filters)
{
    m_pUi->m_pFileTypeCB->clear();
    if (names.isEmpty())
        return;
    m_pUi->m_pFileTypeCB->addItems(names);
    m_lstFilters = filters;
    m_pUi->m_pFileTypeCB->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------
// Places and listing

bool CRemoteBrowser::initializeData()
{
    delete m_pConnection;
    m_pConnection = createRemoteConnection();
    const QVector<long long> ids = Preferences()->getSubParameterIdList("Remote");
    m_pUi->m_pLocationTree->clear();
    m_vLocationItems.clear();
    m_vLocationServerIds.clear();
    for (long long id : ids) {
        QTreeWidgetItem* item = new QTreeWidgetItem(m_pUi->m_pLocationTree);
        item->setFlags(Qt::ItemIsEnabled);
        item->setText(0, Preferences()->getRemoteServerName(id));
        item->setIcon(0, QIcon(QStringLiteral(":/Icons/computer.png")));
        m_vLocationItems.append(item);
        m_vLocationServerIds.append(id);
    }
    for (QPushButton* button : {m_pUi->m_pBackB, m_pUi->m_pForwardB, m_pUi->m_pUpB, m_pUi->m_pRefreshB,
                                m_pUi->m_pNewB})
        button->setEnabled(false);
    m_pUi->m_pLocationTree->setVisible(m_nServerId == -1);
    // Stops at the first server that connects. With ids 3, 5 and 8 and m_nServerId 5 only 5 is
    // tried; with -1, 5 is tried only after 3 fails. m_bEnded is read again before each step, as
    // the browser may be ended during a connect.
    for (int i = 0; i < m_vLocationServerIds.size() && !m_pConnection->isConnected() && !m_bEnded; ++i)
        if (m_nServerId == -1 || m_nServerId == m_vLocationServerIds.at(i))
            on_m_pLocationTree_itemClicked(m_vLocationItems.at(i), 0);
    // The start directory takes the route of a typed path: a file's path opens its directory and
    // fills the name field, and an invalid one is told while the place reached by the connect
    // stays shown.
    if (!m_sStartDirectory.isEmpty() && !m_bEnded) {
        m_pUi->m_pPathE->setText(m_sStartDirectory);
        on_m_pChangePathB_clicked();
    }
    return !m_bEnded && m_pConnection->isConnected();
}

void CRemoteBrowser::endConnection()
{
    // Set before the connection goes, so that the loss counts as intended: connectionLost then
    // tells nothing and initializeData gives false.
    m_bEnded = true;
    if (m_pConnection)
        m_pConnection->endConnection();
}

void CRemoteBrowser::reject()
{
    endConnection();
    QDialog::reject();
}

// Asked after a request and before its answer is used: true means the answer cannot be relied on
// and the caller must stop. A loss is told once; m_bLossTold is reset only when a later check
// finds the connection standing, so repeated steps on a dead link bring one box.
bool CRemoteBrowser::connectionLost(const QString& step)
{
    if (m_pConnection && m_pConnection->isConnected()) {
        m_bLossTold = false;
        return false;
    }
    if (!m_bEnded && !m_bLossTold) {
        m_bLossTold = true;
        const QString reason = m_pConnection ? m_pConnection->errorString() : QString();
        QString text =
            QStringLiteral("The connection to %1 was lost during %2.")
                .arg(m_pConnection ? remoteServerName(*m_pConnection) : QStringLiteral("the remote server"), step);
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        Prompt().message(this, PromptCritical, QStringLiteral("Connection Lost"), text, PromptButton::Ok);
    }
    return true;
}

QStringList CRemoteBrowser::currentPath() const
{
    return m_vBackPaths.isEmpty() ? QStringList() : m_vBackPaths.last();
}

qint64 CRemoteBrowser::currentServerId() const
{
    return m_vBackServerIds.isEmpty() ? -1 : m_vBackServerIds.last();
}

// Puts a slash after each name, so that an entry's name can be appended directly: a and b give
// "/a/b/", and an empty path gives "/".
QString CRemoteBrowser::getCurrentDirectory() const
{
    QString directory = QStringLiteral("/");
    for (const QString& name : currentPath())
        directory += name + '/';
    return directory;
}

// Adds to both back lists at once, since their entries belong together by index. The forward
// places are dropped: after Back from /a/b to /a, entering /a/c leaves no way forward to /a/b.
void CRemoteBrowser::pushPlace(const QStringList& path, qint64 nServerId)
{
    m_vBackPaths.append(path);
    m_vBackServerIds.append(nServerId);
    m_vForwardPaths.clear();
    m_vForwardServerIds.clear();
}

bool CRemoteBrowser::isDirectoryEntry(const QListWidgetItem* item)
{
    return item && item->font().weight() > DirectoryWeightThreshold;
}

void CRemoteBrowser::addEntry(const QString& sName, bool bDirectory)
{
    static const QFileIconProvider provider;
    QListWidgetItem* item = new QListWidgetItem(sName, m_pUi->m_pList);
    QFont font = m_pUi->m_pList->font();
    if (bDirectory) {
        font.setWeight(DirectoryWeight);
        item->setIcon(provider.icon(QFileIconProvider::Folder));
    } else {
        // Looked up by the name alone, on this computer.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(sName, QMimeDatabase::MatchExtension);
        item->setIcon(QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(),
                                                                          provider.icon(QFileIconProvider::File))));
    }
    item->setFont(font);
}

// Shows the last back entry as the server has it now. The list is emptied and the buttons are set
// before the connection is looked at, so without one no entries of an earlier place remain.
void CRemoteBrowser::updateList()
{
    m_pUi->m_pList->clear();
    const bool connected = m_pConnection && m_pConnection->isConnected();
    m_pUi->m_pBackB->setEnabled(m_vBackPaths.size() > 1);
    m_pUi->m_pForwardB->setEnabled(!m_vForwardPaths.isEmpty());
    m_pUi->m_pUpB->setEnabled(!m_vBackPaths.isEmpty() && !currentPath().isEmpty());
    m_pUi->m_pRefreshB->setEnabled(connected);
    m_pUi->m_pNewB->setEnabled(connected);
    if (!connected)
        return;
    m_pUi->m_pPathE->setText(getCurrentDirectory());
    const CDataPack listing = m_pConnection->listDirectory(getCurrentDirectory());
    // A listing the link broke under is no empty folder.
    if (connectionLost(QStringLiteral("the listing of %1").arg(getCurrentDirectory()))) {
        m_pUi->m_pRefreshB->setEnabled(currentServerId() != -1);
        m_pUi->m_pNewB->setEnabled(false);
        return;
    }
    // Directories come first, each group sorted by character code, so "Zeta" stands before
    // "alpha". Names beginning with a dot are left out of the list.
    for (const bool directories : {true, false}) {
        QStringList names =
            listing.getParameterStringList(directories ? "DirectoryList" : "FileList", QStringList());
        std::sort(names.begin(), names.end());
        for (const QString& name : qAsConst(names))
            if (!name.isEmpty() && !name.startsWith('.'))
                addEntry(name, directories);
    }
}

void CRemoteBrowser::on_m_pLocationTree_itemClicked(QTreeWidgetItem* item, int)
{
    const int index = m_vLocationItems.indexOf(item);
    if (index < 0)
        return;
    const qint64 id = m_vLocationServerIds.at(index);
    if (id == -1 || (!m_vBackServerIds.isEmpty() && currentServerId() == id))
        return;
    if (!m_pConnection->startConnection(id))
        return;
    // Back where this server was shown last, else at its root.
    QStringList path;
    // Searched from the newest place down: with server 3 at /a, server 3 at /b and server 5 at /
    // visited in that order, a click on server 3 opens /b.
    for (int i = m_vBackServerIds.size() - 1; i >= 0; --i)
        if (m_vBackServerIds.at(i) == id) {
            path = m_vBackPaths.at(i);
            break;
        }
    pushPlace(path, id);
    updateList();
}

// Goes to the path in the field. Empty parts are skipped, so "/home//data" is compared as
// "/home/data/", and the directory already shown adds no second place.
void CRemoteBrowser::on_m_pChangePathB_clicked()
{
    if (!m_pConnection || !m_pConnection->isConnected())
        return;
    const QString text = m_pUi->m_pPathE->text().trimmed();
    QStringList parts = text.split('/', Qt::SkipEmptyParts);
    QString rebuilt = QStringLiteral("/");
    for (const QString& part : qAsConst(parts))
        rebuilt += part + '/';
    if (rebuilt == getCurrentDirectory())
        return;
    const CDataPack info = m_pConnection->pathInfo(text);
    if (connectionLost(QStringLiteral("the look-up of %1").arg(text)))
        return;
    if (!info.getParameterBool("IsExist", false)) {
        Prompt().message(this, PromptCritical, QStringLiteral("Invalid Path"),
                         QStringLiteral("The entered path is not valid"), PromptButton::Ok);
        return;
    }
    QString fileName;
    // For a file /home/data/run.q the last part moves to the name field and /home/data becomes the
    // place; for a directory the name field is emptied.
    if (info.getParameterBool("IsFile", false) && !parts.isEmpty())
        fileName = parts.takeLast();
    pushPlace(parts, currentServerId());
    m_pUi->m_pFileNameE->setText(fileName);
    updateList();
}

void CRemoteBrowser::on_m_pPathE_returnPressed()
{
    on_m_pChangePathB_clicked();
}

// Takes the last entry of one history to the end of the other. Back on the places /, /a and /a/b
// leaves / and /a, with /a/b waiting forward. The caller must make sure that the source lists are
// not empty, as takeLast requires.
void CRemoteBrowser::movePlace(QVector<QStringList>& fromPaths, QVector<qint64>& fromServerIds,
                               QVector<QStringList>& toPaths, QVector<qint64>& toServerIds)
{
    const qint64 leftServer = currentServerId();
    toPaths.append(fromPaths.takeLast());
    toServerIds.append(fromServerIds.takeLast());
    // A place on another server reconnects; when that fails the list stays empty until Refresh.
    if (currentServerId() != leftServer)
        m_pConnection->startConnection(currentServerId());
    updateList();
}

void CRemoteBrowser::on_m_pBackB_clicked()
{
    if (m_vBackPaths.size() > 1)
        movePlace(m_vBackPaths, m_vBackServerIds, m_vForwardPaths, m_vForwardServerIds);
}

void CRemoteBrowser::on_m_pForwardB_clicked()
{
    if (!m_vForwardPaths.isEmpty())
        movePlace(m_vForwardPaths, m_vForwardServerIds, m_vBackPaths, m_vBackServerIds);
}

// Going up is a new place and not a step back: from /a/b it adds /a, so Back returns to /a/b and
// the forward places are gone.
void CRemoteBrowser::on_m_pUpB_clicked()
{
    if (m_vBackPaths.isEmpty() || currentPath().isEmpty())
        return;
    QStringList path = currentPath();
    path.removeLast();
    pushPlace(path, currentServerId());
    updateList();
}

void CRemoteBrowser::on_m_pRefreshB_clicked()
{
    const qint64 id = currentServerId();
    if (!m_pConnection->isConnected() && id != -1)
        m_pConnection->startConnection(id);
    if (!m_pConnection->isConnected())
        return;
    updateList();
}

// ---------------------------------------------------------------------------
// Choosing, creating and deleting

void CRemoteBrowser::on_m_pList_itemSelectionChanged()
{
    QStringList names;
    for (const QListWidgetItem* item : m_pUi->m_pList->selectedItems())
        if (isDirectoryEntry(item) == m_bIsDirectoryMode)
            names.append(item->text());
    // With nothing fitting selected the field is left alone, so a file name typed for saving
    // survives a click on a directory.
    if (names.isEmpty())
        return;
    // One name is shown as it is, unless several may be chosen and it would not read back as itself.
    const QString& first = names.first();
    // In multiple mode the single name b c.txt would split into b and c.txt, so it is quoted; in
    // single mode the field is taken whole and needs no quotes.
    const bool plain = names.size() == 1 &&
                       (!m_bIsMultipleSelection || (splitFileNames(first) == QStringList(first) &&
                                                    !first.contains('"') && !first.contains('\\')));
    QString text = plain ? names.first() : QString();
    if (!plain) {
        QStringList quoted;
        for (const QString& name : qAsConst(names))
            quoted.append(quoteFileName(name));
        text = quoted.join(' ');
    }
    m_pUi->m_pFileNameE->setText(text);
}

// Encloses the name in quotes and puts a backslash before each quote or backslash in it, which
// splitFileNames undoes.
QString CRemoteBrowser::quoteFileName(const QString& name)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : name) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Splits at white space, except within quotes: "a b.q" c.q gives a b.q and c.q. A backslash
// escapes only within quotes; outside it is an ordinary character. A quote left open runs to the
// end of the text.
QStringList CRemoteBrowser::splitFileNames(const QString& text)
{
    QStringList names;
    QString name;
    bool inName = false, quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == '\\' && i + 1 < text.size())
                name += text.at(++i);
            else if (c == '"')
                quoted = false;
            else
                name += c;
        } else if (c == '"') {
            quoted = inName = true;
        } else if (c.isSpace()) {
            if (inName)
                names.append(name);
            name.clear();
            inName = false;
        } else {
            name += c;
            inName = true;
        }
    }
    if (inName)
        names.append(name);
    // A pair of quotes with nothing between them counts as a name above; left in, it would stand
    // for the directory itself.
    names.removeAll(QString());
    return names;
}

void CRemoteBrowser::on_m_pList_itemActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    if (isDirectoryEntry(item)) {
        QStringList path = currentPath();
        path.append(item->text());
        pushPlace(path, currentServerId());
        // A name left from the old directory would otherwise be joined to the new one by Select.
        m_pUi->m_pFileNameE->clear();
        updateList();
        return;
    }
    if (m_bIsDirectoryMode)
        return;
    on_m_pList_itemSelectionChanged();
    on_m_pSelectB_clicked();
}

void CRemoteBrowser::on_m_pSelectB_clicked()
{
    const QString directory = getCurrentDirectory();
    QStringList names;
    if (m_bIsMultipleSelection) {
        names = splitFileNames(m_pUi->m_pFileNameE->text());
    } else {
        // Taken even when empty: in directory mode an empty field chooses the directory shown,
        // such as "/a/", while in the other single modes the checks below refuse a directory.
        names.append(m_pUi->m_pFileNameE->text());
    }
    m_lstSelectedPaths.clear();
    for (const QString& name : qAsConst(names))
        m_lstSelectedPaths.append(directory + name);
    if (m_lstSelectedPaths.isEmpty())
        return;
    // When saving, an existing file needs a Yes, and a directory of that name is refused without a
    // message. Either return leaves the browser open for another name.
    if (m_bIsConfirmOverwrite) {
        for (const QString& path : qAsConst(m_lstSelectedPaths)) {
            const CDataPack info = m_pConnection->pathInfo(path);
            if (info.getParameterBool("IsDirectory", false))
                return;
            if (info.getParameterBool("IsExist", false) &&
                Prompt().message(this, PromptWarning, QStringLiteral("Overwrite File"),
                                 QString("'%1' already exists. Would you like to replace it?").arg(path),
                                 PromptButton::Yes | PromptButton::No) != PromptButton::Yes)
                return;
        }
    }
    // One path that is missing or of the wrong kind refuses the whole choice; no partial list is
    // accepted.
    if (m_bIsMustExist) {
        for (const QString& path : qAsConst(m_lstSelectedPaths)) {
            const CDataPack info = m_pConnection->pathInfo(path);
            if (!info.getParameterBool("IsExist", false)) {
                Prompt().message(this, PromptCritical, QStringLiteral("Invalid Path"),
                                 QString("'%1' could not be found.").arg(path), PromptButton::Ok);
                return;
            }
            if (m_bIsDirectoryMode ? info.getParameterBool("IsFile", false)
                                   : info.getParameterBool("IsDirectory", false))
                return;
        }
    }
    accept();
}

void CRemoteBrowser::on_m_pCancelB_clicked()
{
    reject();
}

void CRemoteBrowser::on_m_pNewB_clicked()
{
    QString name;
    if (!Prompt().text(this, QStringLiteral("New Directory"), QStringLiteral("Directory Name"), QString(), &name) ||
        name.isEmpty())
        return;
    if (m_pConnection->createDirectory(getCurrentDirectory() + name, true))
        updateList();
}

void CRemoteBrowser::on_m_pDeleteB_clicked()
{
    const QList<QListWidgetItem*> selected = m_pUi->m_pList->selectedItems();
    if (selected.isEmpty())
        return;
    if (Prompt().message(this, PromptWarning, QStringLiteral("Delete"),
                         QStringLiteral("Would you like to delete the selected items?"),
                         PromptButton::Yes | PromptButton::No) != PromptButton::Yes)
        return;
    // Names first: the waited removals run the event loop.
    QVector<QPair<QString, bool>> entries;
    // The kind is kept with the name, since it decides below which removal is called and the items
    // may be gone by then.
    for (const QListWidgetItem* item : selected)
        entries.append({item->text(), isDirectoryEntry(item)});
    // Taken once, as a move to another place during the waits would otherwise change the directory
    // the remaining names are joined to.
    const QString directory = getCurrentDirectory();
    for (const auto& entry : qAsConst(entries)) {
        if (entry.second)
            m_pConnection->removeDirectory(directory + entry.first);
        else
            m_pConnection->removeFile(directory + entry.first);
    }
    updateList();
}

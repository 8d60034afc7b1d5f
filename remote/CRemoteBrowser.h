#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class IRemoteConnection;
class QListWidgetItem;
class QTreeWidgetItem;

namespace Ui
{
class CRemoteBrowser;
}

// A modal chooser of files or a directory on a remote server, the remote
// counterpart of the file dialogs. It keeps its own connection, lists the
// directories of the server (from the root "/"), and remembers the places it
// showed in a back and forward history that may span several servers.
class CRemoteBrowser : public QDialog
{
    Q_OBJECT

public:
    explicit CRemoteBrowser(QWidget* parent = nullptr);
    // Deletes the connection, which ends it.
    ~CRemoteBrowser() override;

    // Modal choosers on a server entry (-1: any). Empty when cancelled, or
    // when no server connects (then nothing is shown). The filter is not used.
    static QString getOpenFileName(qint64 nServerId, QWidget* parent, const QString& sCaption,
                                   const QString& sDirectory, const QString& sFilter);
    static QStringList getOpenFileNames(qint64 nServerId, QWidget* parent, const QString& sCaption,
                                        const QString& sDirectory, const QString& sFilter);
    static QString getSaveFileName(qint64 nServerId, QWidget* parent, const QString& sCaption,
                                   const QString& sDirectory, const QString& sFilter);
    static QString getExistingDirectory(qint64 nServerId, QWidget* parent, const QString& sCaption,
                                        const QString& sDirectory);

    // Creates the connection, lists the servers, connects and opens the start
    // directory; true when connected (false once ended).
    bool initializeData();
    // Ends the browser's connection (the owner of the dialog cancelling): a connect or listing that
    // is waited for returns at once without a message, and a browser not yet shown is not shown.
    void endConnection();
    // Sets the tool buttons and lists the current directory.
    void updateList();
    // "/" followed by "%1/" for each name of the current path.
    QString getCurrentDirectory() const;
    void setIsMultipleSelection(bool bMultiple);
    void setSelectButtonText(const QString& sText);
    // File-type entries and their patterns; the listing does not change with them.
    void setFilterList(const QStringList& names, const QStringList& filters);
    // Kept for callers; the listing is never filtered.
    void setFilter(const QString&) {}
    void applyFilter() {}

    // A name as the file-name field shows it among several: in double quotes, a quote or
    // backslash inside escaped by a backslash.
    static QString quoteFileName(const QString& name);
    // The names of the file-name field: quoted names (escapes undone) and unquoted words
    // between blanks; empty names are dropped.
    static QStringList splitFileNames(const QString& text);

public slots:
    // Cancel, Escape and closing: a waited call is ended first.
    void reject() override;

private slots:
    void on_m_pPathE_returnPressed();
    void on_m_pList_itemActivated(QListWidgetItem* item);
    void on_m_pSelectB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pLocationTree_itemClicked(QTreeWidgetItem* item, int column);
    void on_m_pList_itemClicked(QListWidgetItem*) {}
    void on_m_pList_itemSelectionChanged();
    void on_m_pBackB_clicked();
    void on_m_pForwardB_clicked();
    void on_m_pUpB_clicked();
    void on_m_pRefreshB_clicked();
    void on_m_pNewB_clicked();
    void on_m_pDeleteB_clicked();
    void on_m_pFileTypeCB_currentIndexChanged(int) {}
    void on_m_pChangePathB_clicked();

private:
    enum Mode_e
    {
        OpenFile,
        OpenFiles,
        SaveFile,
        ExistingDirectory
    };
    // Runs a browser in a mode; the chosen paths, empty when none.
    static QStringList choose(Mode_e eMode, qint64 nServerId, QWidget* parent, const QString& sCaption,
                              const QString& sDirectory);
    // Appends a place to the back history and clears the forward history.
    void pushPlace(const QStringList& path, qint64 nServerId);
    // Moves the last place of one history to the other (Back, Forward), reconnecting across servers.
    void movePlace(QVector<QStringList>& fromPaths, QVector<qint64>& fromServerIds, QVector<QStringList>& toPaths,
                   QVector<qint64>& toServerIds);
    QStringList currentPath() const;
    qint64 currentServerId() const;
    // A directory entry is drawn bold.
    static bool isDirectoryEntry(const QListWidgetItem* item);
    void addEntry(const QString& sName, bool bDirectory);

    Ui::CRemoteBrowser* m_pUi;
    IRemoteConnection* m_pConnection = nullptr;
    QVector<QTreeWidgetItem*> m_vLocationItems;
    QVector<qint64> m_vLocationServerIds;
    QVector<QStringList> m_vBackPaths;
    QVector<qint64> m_vBackServerIds;
    QVector<QStringList> m_vForwardPaths;
    QVector<qint64> m_vForwardServerIds;
    qint64 m_nServerId = -1;
    QString m_sStartDirectory;
    QStringList m_lstFilters;
    bool m_bIsMultipleSelection = false;
    bool m_bIsMustExist = true;
    bool m_bIsConfirmOverwrite = false;
    bool m_bIsDirectoryMode = false;
    QStringList m_lstSelectedPaths;
    // Ended by endConnection or by a rejection.
    bool m_bEnded = false;
    // The connection was up before the last call: a loss meanwhile is told once.
    bool m_bLossTold = false;
    // Tells once that the connection was lost during the step (naming its server and why), unless
    // the browser was ended; true when it is down.
    bool connectionLost(const QString& step);
};

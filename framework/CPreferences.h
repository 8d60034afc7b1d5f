#pragma once

#include "core/CDataPack.h"
#include "framework/Accelerator.h"
#include "framework/SKeyAccelerator.h"

#include <QBrush>
#include <QColor>
#include <QMap>
#include <QSet>

#include <atomic>

class QListWidget;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The user's preferences: one data pack whose entries hold every preference
// ("Basic.", "Display.", "Color.", "Data.", "GUI.", "IO.", "Remote.%1." ...),
// each read and written with the default of its key; besides the pack, the
// quick data the view reads on every frame, the built-in accelerator table,
// the user formula variables and the remote-server passwords, which never
// enter the pack or the settings file.
class CPreferences : public CDataPack
{
public:
    // The defaults of a fresh installation.
    CPreferences();
    // A default object assigned from the other.
    CPreferences(const CPreferences& other);
    ~CPreferences() override;
    // Copies the pack, the user variables, the drawing scale and the
    // passwords; keeps this object's accelerator table.
    CPreferences& operator=(const CPreferences& other);

    // Back to a fresh installation's defaults, passwords of this session forgotten; for tests.
    void reset();

    // Refreshes the quick data and the background brush from the pack.
    virtual void initializeQuickData();

    // The preferences read off the GUI thread (loaders and other pool work),
    // as copies that follow every write of the pack and every load: the
    // debug level ("Data.DebugLevel"), the memory limit in bytes
    // ("Data.MemoryLimitByte", 0 none) and the angle limit of edge matching
    // in radians ("Data.AngleLimit"). Safe to read from any thread.
    long long getDebugLevel() const { return m_nDebugLevel.load(std::memory_order_relaxed); }
    long long getMemoryLimit() const { return m_nMemoryLimit.load(std::memory_order_relaxed); }
    double getAngleLimit() const { return m_dAngleLimit.load(std::memory_order_relaxed); }
    // Rebuilds the background brush from background colours 0 to 2.
    void updateBackgroundBrush();
    // Background colour number index ("Color.BG.%1").
    QColor getBackgroundColor(long long index) const;
    void setBackgroundColor(long long index, const QColor& color);
    // The single colours of the views, each stored and kept in its quick copy.
    void setHighlightColor(const QColor& color);
    void setSelectColor(const QColor& color);
    void setOutlineColor(const QColor& color);
    void setAxesColor(const QColor& color);
    void setPreviewColor(const QColor& color);
    // The line thickness: set on the current OpenGL context, stored and kept in its quick copy.
    void setLineThickness(double thickness);
    // The directory last used in a file dialog.
    QString getRecentDirectory() const;
    void setRecentDirectory(const QString& directory);
    // The recently opened simulation files.
    QStringList getRecentFiles() const;
    void setRecentFiles(const QStringList& files);

    // Writes the pack and the user variables to the settings store (a file
    // only its owner may read); passwords go to the secret store.
    void savePreferences(const QString& organization, const QString& application) const;
    // Reads the pack and the user variables from the settings store; what is missing keeps its
    // present value. A store whose file is no regular file (a pipe, a directory, a link to a device)
    // is not read and goes aside as it is ("<file>.damaged"); of a damaged store (cut short, a value
    // of another type, the variable lists of different lengths) what can be read is kept key by key,
    // what cannot keeps its present value, the file is copied aside and what was read is written
    // back. Either way a report says what happened (takeLoadReport).
    void loadPreferences(const QString& organization, const QString& application);
    // What the last load found wrong with the store, for the user: which settings took their
    // defaults, why, and where the file as it was is kept; empty when nothing was. Given once.
    QString takeLoadReport();

    // Adds "Data.FontInc" (with apply; else 0) to the point size of the widget
    // and, recursively, of its child widgets; the size stays at least 1.
    void updateFont(QWidget* widget, bool apply);
    // The same for the header sections and the top-level items of a tree.
    void updateFont(QTreeWidget* tree, bool apply);
    // The same for every column of a tree item (not its children).
    void updateFont(QTreeWidgetItem* item, bool apply);
    // The same for the first columns of an item not yet in its tree.
    void updateFont(QTreeWidgetItem* item, int columns, bool apply);
    // The same for every existing cell item of a table.
    void updateFont(QTableWidget* table, bool apply);
    // The same for one table item.
    void updateFont(QTableWidgetItem* item, bool apply);
    // The same for every item of a list.
    void updateFont(QListWidget* list, bool apply);

    // Ids of the user variables at a position (0 constant, 1 nodes, 2 cell centres).
    QVector<long long> VariableIdList(long long position) const;
    // Names of the user variables at a position.
    QStringList VariableNameList(long long position) const;
    // Formulas of the user variables at a position.
    QStringList VariableFormulaList(long long position) const;
    // The id followed by the ids of every user variable that depends on it.
    QStringList EffectedVariable(const QString& id) const;
    // Removes the user variable and every variable that depends on it.
    void RemoveVariableFormula(long long id);
    // Stores a user variable: replaces the entry of the id (its first match) or appends one; the
    // used ids are those of the user variables its formula uses; the cases, for a formula over
    // several simulations, name them (see m_VariableCaseList).
    void UpdateVariableFormula(long long id, long long position, const QString& name, const QString& formula,
                               const QStringList& usedIds, const QStringList& cases = QStringList());

    // Adds a remote server and gives its id (one above the highest id).
    long long addRemoteServer(const QString& name, const QString& host, long long port, const QString& user,
                              long long authenticationType, const QString& password, const QString& keyFile);
    // Removes a remote server with its password.
    void deleteRemoteServer(long long id);
    // Number of remote servers.
    long long getRemoteServerCount() const;
    // Position of the id in the server list; -1 when absent.
    long long getRemoteServerIndex(long long id) const;
    // Fields of a server; their defaults when the id is unknown.
    QString getRemoteServerName(long long id) const;
    QString getRemoteServerHost(long long id) const;
    long long getRemoteServerPort(long long id) const;
    QString getRemoteServerUser(long long id) const;
    // "user@host:port" of a server, as failures name it.
    QString getRemoteServerAddress(long long id) const;
    // "user@host:port" ("host:port" without a user; an IPv6 host in brackets).
    static QString remoteServerAddress(const QString& user, const QString& host, long long port);
    // 0 password, 1 private-key file.
    long long getRemoteServerAuthenticationType(long long id) const;
    // The password kept for the server this session or in the secret store; empty when none.
    QString getRemoteServerPassword(long long id) const;
    QString getRemoteServerKeyFile(long long id) const;
    void setRemoteServerName(long long id, const QString& name);
    void setRemoteServerHost(long long id, const QString& host);
    void setRemoteServerPort(long long id, long long port);
    void setRemoteServerUser(long long id, const QString& user);
    void setRemoteServerAuthenticationType(long long id, long long type);
    // Keeps the password in session memory; the next save puts it in the secret store.
    void setRemoteServerPassword(long long id, const QString& password);
    void setRemoteServerKeyFile(long long id, const QString& keyFile);
    // The server's password for connecting: the one kept, else the one the
    // user types when asked (kept for this session only); false when cancelled.
    bool askRemoteServerPassword(long long id, QWidget* parent, QString* password);
    // Forgets the server's password when it is the refused one: from session memory and from the
    // secret store, so the next connection asks again.
    void forgetRemoteServerPassword(long long id, const QString& refused);
    // Puts the password the server took in place of the kept one when that is the old one: in
    // session memory when it was kept there, else as the server's kept password.
    void replaceRemoteServerPassword(long long id, const QString& old, const QString& password);
    // Whether the server's last refused log-in round had the kept password beside other answers (or
    // as a guess): the next log-in puts every question to the user. Kept for this session only.
    bool isRemoteServerPasswordDoubted(long long id) const { return m_DoubtedPasswordIds.contains(id); }
    void setRemoteServerPasswordDoubted(long long id, bool doubted);
    // Whether passwords outlive the program: false when no secret store answers.
    bool canKeepRemoteServerPasswords() const;

    // Built-in default background colours 0 to 3.
    QVector<QColor> m_DefaultBackgroundColors;
    // Radial gradient from background colours 0 to 2.
    QBrush m_BackgroundBrush;
    // Quick copies of preference keys, refreshed by initializeQuickData.
    bool m_bUseDisplayLists = true;
    bool m_bHighlightSelectInAnalyze = false;
    long long m_nPointSize = 8;
    double m_dLineThickness = 2.0;
    long long m_nSelectionArea = 4;
    bool m_bShowAxes = true;
    bool m_bShowScaling = false;
    QColor m_AxesColor;
    QColor m_HighlightColor;
    QColor m_SelectColor;
    QColor m_OutlineColor;
    QColor m_PreviewColor;
    bool m_bUseOutlineColor = true;
    double m_dMouseSensitivity = 0.05;
    double m_dKeyboardSensitivity = 0.1;
    long long m_nZoomSensitivity = 50;
    bool m_bZoomOnMouse = true;
    bool m_bFlipZoomDirection = false;
    // The accelerator preset in use, always 0 to 4.
    long long m_nKeyPreset = 0;
    // Scale of point, line and overlay sizes while an image is rendered.
    double m_dDrawingScale = 1.0;
    // Binding of each action under each preset.
    SKeyAccelerator m_KeyAccelerators[AcceleratorCount][KeyPresetCount];
    // User formula variables: parallel lists, one index per variable.
    QStringList m_VariableIdList;
    QStringList m_VariablePositionList;
    QStringList m_VariableNameList;
    QStringList m_VariableFormulaList;
    QVector<QStringList> m_UsedVariableList;
    // Of a formula over several simulations, the case keys of its simulations as hexadecimal text:
    // its own simulation's first, then "<number>=<key>" for each simulation number its formula
    // names; empty for a formula of one simulation ("variable/cases%1").
    QVector<QStringList> m_VariableCaseList;

protected:
    // Refreshes the copies read off the GUI thread when a "Data." key was written.
    void parameterWritten(const QString& key) override;

private:
    // Copies the preferences read off the GUI thread from the pack.
    void refreshThreadCopies();
    // Fills the accelerator table with the five built-in presets.
    void fillKeyAccelerators();
    // Built-in default of a background colour; white past the table.
    QColor defaultBackgroundColor(long long index) const;
    // The point-size increment of updateFont: "Data.FontInc" when applied, else 0.
    long long fontIncrement(bool apply) const;
    // The user variables at a position, as indexes.
    QVector<int> variableIndexes(long long position) const;
    // Depth-first walk of the dependants of an id; each id once.
    void collectDependants(const QString& id, QStringList& result) const;
    // Moves passwords found in the pack into session memory; true when any was found.
    bool takePasswordsFromPack();
    // Writes the changed passwords to the secret store.
    void storePasswords() const;
    // Service name of the secret store for the settings in use.
    QString secretService() const;

    // Passwords by server id: a present entry (even empty) is authoritative.
    mutable QMap<long long, QString> m_RemotePasswords;
    // Passwords typed when asked, kept for this session only.
    QMap<long long, QString> m_SessionPasswords;
    QSet<long long> m_DoubtedPasswordIds;
    // Ids whose password changed since it was last written to the secret store.
    mutable QSet<long long> m_ChangedPasswordIds;
    // The copies read off the GUI thread.
    std::atomic<long long> m_nDebugLevel{0};
    std::atomic<long long> m_nMemoryLimit{0};
    std::atomic<double> m_dAngleLimit{0.5235987755982988};
    // The report of the last load, until taken.
    QString m_LoadReport;
    // The store's file that was found damaged and could not be kept aside: it is not written over.
    QString m_UnkeptStore;
    // The settings store last loaded or saved.
    mutable QString m_Organization = QStringLiteral("MORVEK");
    mutable QString m_Application = QStringLiteral("TAVLO");
};

// The one preferences object of the program; never null.
CPreferences* Preferences();

#pragma once

#include "core/CDataPack.h"

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

class QTreeWidgetItem;

namespace Ui
{
class CPlot3DDialog;
}

// The choice of a PLOT3D post-processing simulation's files: one structured
// grid file with the blocks to load, at most one Q file, any number of
// function files with a name per variable, and whether numbered series are
// read. Each file is kept as its file-facts pack (CMisc::getFileInfo) plus
// what the dialog adds ("FileIndexList" for the grid, "VariableNameList" for
// function files). The caller fills the dialog with setData and reads the
// four results, at once (a refresh) or after the dialog was accepted.
class CPlot3DDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPlot3DDialog(QWidget* parent);
    ~CPlot3DDialog() override;

    // Fills the dialog with a simulation's choice: grid file, its block indices (from 0), Q file,
    // function files with their variable names (an empty list where none are known) and the
    // read-transient flag. Files that are no longer of their kind are left out without a message.
    void setData(const QString& gridFile, const QVector<qint64>& blockIndices, const QString& qFile,
                 const QStringList& functionFiles, const QVector<QStringList>& variableNames, bool readTransient);

    // The results.
    const CDataPack& getGridPack() const { return m_GridPack; }
    const CDataPack& getQPack() const { return m_QPack; }
    const QVector<CDataPack>& getFunctionPackList() const { return m_FunctionPackList; }
    bool getIsReadTransient() const { return m_bIsReadTransient; }

    // The summary text of a file row: "<file>\t(<blocks><series>)"; kind "Plot3D", "Q" or "Function".
    QString getDisplayText(const CDataPack& pack, const QString& kind) const;
    // The first line edit of a row (child -1: the top row itself); nothing for a row that is not there.
    void setItemLineEdit(qint64 top, qint64 child, const QString& text) const;
    QString getItemLineEdit(qint64 top, qint64 child) const;
    QTreeWidgetItem* getItem(qint64 top, qint64 child) const;
    // The row texts from the packs, function rows added as needed.
    void updateTree();
    // Shows the read-transient box when the packs' series give time codes, with their count.
    void updateTransientPoints();

public slots:
    // Delete, Browse or Add on the row of the point (x: 0 grid, 1 Q, 2 function; y: the function row id).
    void SlotPushButtonClicked(QPoint point, qint64 button);

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    // Builds the three top rows.
    void initializeTree();
    // A row widget with a read-only line edit of the text and the given buttons, placed in the item.
    void addRowWidget(QTreeWidgetItem* item, const QPoint& point, const QString& text, bool withLineEdit,
                      const QStringList& icons);
    // Appends a function row with the next id, showing the pack.
    void appendFunctionRow(const CDataPack& pack);
    // The file chosen in the open dialog; empty when cancelled.
    QString chooseFile(const QString& start, qint64 kind) const;
    // Whether the type is of the row kind (0 grid, 1 Q, 2 function).
    static bool isOfKind(qint64 type, qint64 kind);
    // A critical box over the dialog.
    void critical(const QString& title, const QString& text);
    // The box for a chosen file that is not of the row's kind, with the file and why in its details.
    void notIdentified(const QString& file, qint64 kind);
    // Deletes the function row at the position, with its id and pack.
    void removeFunctionRow(int row);

    Ui::CPlot3DDialog* m_pUi;
    CDataPack m_GridPack;
    CDataPack m_QPack;
    QVector<CDataPack> m_FunctionPackList;
    QVector<qint64> m_nFunctionRowIdList;
    bool m_bIsReadTransient = false;
};

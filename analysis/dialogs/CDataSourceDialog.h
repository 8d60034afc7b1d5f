#pragma once

#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QStringList>
#include <QVector>

class CDataSource;
class QTreeWidgetItem;

namespace Ui
{
class CDataSourceDialog;
}

// The modal dialog in which the user picks data ids from a check list: the
// columns of a data filter, or any ids a caller supplies with names and icons.
// In ordered selection the picks of a group fill named positions (a checked
// row shows its positions, the title names the next one due, Undo takes back
// the last pick); in plain selection the picks are the set of checked rows.
// The caller fills it, runs it through Prompt().dialog() and, when accepted,
// reads the picks of group 0 with getSelectedDataIdList().
class CDataSourceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDataSourceDialog(QWidget* parent = nullptr);
    ~CDataSourceDialog() override;

    // Back to one empty group, ordered selection, between 1 and any number of picks, nothing offered.
    void Initialize();
    // Offers the data ids of a filter (number data only when asked); nothing for an unknown filter.
    void initializeDataFilterTree(long long filterId, bool numberOnly);
    // Offers the ids with their names and icons, with position names, a count
    // range (x minimum, y maximum, -1 none) and the ids picked at the start.
    void initializeTree(QVector<long long> ids, QStringList names, QVector<QIcon> icons, QStringList selectionNames,
                        QPoint countRange, QVector<long long> checkedIds);
    // Takes the groups, position names and count range of an analysis item and
    // picks the ids; rejects the dialog for an unknown item.
    void selectAnalyzeItemData(long long itemId, QVector<long long> checkedIds);
    // selectAnalyzeItemData with the data source's item and its group-0 ids.
    void selectDataSourceData(const CDataSource& source);
    // Plain selection over the offered ids without the given ones.
    void addFilterData(QVector<long long> hiddenIds);
    // Adds or removes pick groups from the end until there are that many (at least 1).
    void setGroupCount(long long count);
    // Moves to a group and rebuilds the rows.
    void setGroupIndex(long long index);
    // The picks of a group; trailing ids that are not offered are dropped.
    void setSelectedDataIdList(const QVector<long long>& ids, long long group);
    // Rebuilds every row from the offered ids.
    void updateDataTree();
    // Brings check states, row labels and (ordered selection) the title in line with the picks.
    void updateDataTreeSelection();
    // Checked when the row's id is among the current group's picks.
    Qt::CheckState getDataItemCheckState(QTreeWidgetItem* item) const;
    // Sets a row's state and adds or removes its pick.
    void updateItemCheckState(QTreeWidgetItem* item, Qt::CheckState state);
    // Whether the row's text holds the filter text (case-insensitive).
    bool isPassFilter(QTreeWidgetItem* item) const;
    // Sets the base window title.
    void setTitle(const QString& title);
    // Ordered (true) or plain (false) selection.
    void setOrderedSelection(bool ordered);
    // The picks of a group in pick order; empty for a group that does not exist.
    QVector<long long> getSelectedDataIdList(long long group) const;

private slots:
    void on_m_pDataTree_itemChanged(QTreeWidgetItem* item, int column);
    void on_m_pUndoB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pFilterE_textChanged(const QString& text);

private:
    // The name of a pick position: its selection name, else its number from 1.
    QString positionName(qint64 position) const;

    Ui::CDataSourceDialog* ui;
    bool m_bIsUpdating = false;
    QString m_sTitle;
    qint64 m_nGroupIndex = 0;
    QVector<qint64> m_nDataIdList;
    QStringList m_sDataNameList;
    QVector<QIcon> m_dataIconList;
    QVector<qint64> m_nHiddenDataIdList;
    QStringList m_sGroupNameList;
    QVector<QVector<qint64>> m_nSelectedDataIdList;
    bool m_bIsOrderedSelection = true;
    QStringList m_sSelectionNameList;
    qint64 m_nMinimumCount = 1;
    qint64 m_nMaximumCount = -1;
    QVector<QTreeWidgetItem*> m_pTreeItemList;
    QVector<qint64> m_nTreeItemIdList;
};

#pragma once

#include <QDialog>
#include <QVector>

class ISelectable;
class QTreeWidgetItem;

namespace Ui
{
class CCheckList;
}

// The modal dialog with which editors let the user pick a set of things: a
// flat list of names, or the selectables of a simulation under one header per
// mask, with check boxes or (without them) by row selection. OK keeps the ids
// of the chosen entries for the caller. Window geometry and column widths are
// kept in the settings store between uses.
class CCheckList : public QDialog
{
    Q_OBJECT

public:
    explicit CCheckList(QWidget* parent = nullptr);
    // Stores the window geometry and the column widths.
    ~CCheckList() override;

    // Whether the selectable lists made next name each entry as tables and charts name it, by its
    // label ("Block 1 Imin"), in place of its first column (off).
    void setNamedAsCharts(bool named) { m_bNamedAsCharts = named; }
    // A plain list of names; a missing check state counts as checked. Entry ids are the positions.
    void initializeList(bool checkable, const QStringList& names, const QVector<bool>& checked,
                        const QString& headline);
    // The selectables of a simulation in a view under one header per given mask.
    void initializeList(bool checkable, long long simulationId, long long viewId, const QString& headline,
                        const QVector<long long>& masks, const QVector<long long>& checkedIds,
                        const QVector<long long>& disabledIds);
    // The given selectables under one header per distinct mask of theirs, ascending.
    void initializeList(bool checkable, long long simulationId, long long viewId, const QString& headline,
                        const QVector<ISelectable*>& selectables, const QVector<long long>& checkedIds,
                        const QVector<long long>& disabledIds);
    // The selectables whose base mask lies within one of the masks, under headers of their own masks.
    void initializeBaseMaskList(bool checkable, long long simulationId, long long viewId, const QString& headline,
                                const QVector<long long>& masks, const QVector<long long>& checkedIds,
                                const QVector<long long>& disabledIds);
    // The selectables a coordinate surface may cut, under the module's category masks, its subjects checked.
    void initializeCoordinateSurfaceList(ISelectable* surface);
    // Sets the state and the "name (checked / all)" text of one mask's header.
    void updateCategory(qint64 mask);
    // Whether a text passes a filter: an empty filter passes, else a case-blind containment.
    bool isPassFilter(const QString& text, const QString& filter) const;
    // The ids of the entries chosen when OK was pressed, in entry order.
    QVector<qint64> getResultIds() const { return m_nResultIdList; }

private slots:
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pTreeWidget_itemChanged(QTreeWidgetItem* item, int column);
    void on_m_pCheckB_clicked();
    void on_m_pUncheckB_clicked();

private:
    // The shared start of every initialiser.
    void beginList(bool checkable, const QString& headline);
    // Headers and entries of the selectables grouped by the given masks.
    void buildGroups(const QVector<qint64>& masks, const QVector<QVector<ISelectable*>>& groups,
                     const QVector<long long>& checkedIds, const QVector<long long>& disabledIds);
    // The given selectables grouped by their own masks, ascending.
    void buildBySelectableMasks(const QVector<ISelectable*>& selectables, const QVector<long long>& checkedIds,
                                const QVector<long long>& disabledIds);
    // Gives the selected entries a check state.
    void checkSelected(Qt::CheckState state);

    Ui::CCheckList* m_pUi;
    qint64 m_nSimulationId = -1;
    qint64 m_nViewId = -1;
    QVector<qint64> m_nResultIdList;
    QVector<qint64> m_nEntryIdList;
    QVector<QTreeWidgetItem*> m_pEntryList;
    QVector<qint64> m_nCategoryMaskList;
    QVector<QTreeWidgetItem*> m_pCategoryHeaderList;
    bool m_bCheckable = true;
    bool m_bNamedAsCharts = false;
    bool m_bUpdating = false;
};

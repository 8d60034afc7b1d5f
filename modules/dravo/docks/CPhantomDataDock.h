#pragma once

#include "core/DVector3D.h"
#include "modules/dravo/docks/CDravoItemDock.h"
#include "ui/panel/IMimeDataHandler.h"
#include "ui/panel/IMimeDataSupplier.h"

#include <QList>
#include <QVector>

class CPhantom;
class CTableWidget;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidgetItem;
class QToolBox;

// The widgets every phantom dock's form holds under the same object names.
// A dock fills them from its form with frameWidgetsOf after setupUi.
struct SPhantomFrameWidgets
{
    QToolBox* toolBox = nullptr;
    QLabel* nameT = nullptr;
    QLineEdit* nameE = nullptr;
    QLabel* posNameT = nullptr;
    QLineEdit* posNameE = nullptr;
    QLabel* externalT = nullptr;
    QComboBox* externalCB = nullptr;
    CTableWidget* killTable = nullptr;
    CTableWidget* reviveTable = nullptr;
    QCheckBox* initialParameterCB = nullptr;
    // The seven initial values: U, V, W, pressure, temperature, gas and vapour fraction.
    QVector<QLabel*> valueLabels;
    QVector<QLineEdit*> valueEdits;
    QAction* selectKill = nullptr;
    QAction* modifyKilled = nullptr;
    QAction* selectRevive = nullptr;
    QAction* modifyRevive = nullptr;
};

// The widgets of the frame in a phantom dock's generated form.
template <class Form> SPhantomFrameWidgets frameWidgetsOf(Form& ui)
{
    SPhantomFrameWidgets w;
    w.toolBox = ui.m_pToolBox;
    w.nameT = ui.m_pNameT;
    w.nameE = ui.m_pNameE;
    w.posNameT = ui.m_pPosNameT;
    w.posNameE = ui.m_pPosNameE;
    w.externalT = ui.m_pExternalT;
    w.externalCB = ui.m_pExternalCB;
    w.killTable = ui.m_pKillTable;
    w.reviveTable = ui.m_pReviveTable;
    w.initialParameterCB = ui.m_pInitialParameterCB;
    w.valueLabels = {ui.m_pUT, ui.m_pVT, ui.m_pWT, ui.m_pPT, ui.m_pTT, ui.m_pGasFractionT, ui.m_pVaporFractionT};
    w.valueEdits = {ui.m_pUE, ui.m_pVE, ui.m_pWE, ui.m_pPE, ui.m_pTE, ui.m_pGasFractionE, ui.m_pVaporFractionE};
    w.selectKill = ui.actionSelect_Kill_Items;
    w.modifyKilled = ui.actionModify_Killed_Items;
    w.selectRevive = ui.actionSelect_Revive_Items;
    w.modifyRevive = ui.actionModify_Revive_Items;
    return w;
}

// The frame of the docks that edit one phantom shape: name and position name,
// the "Cut Outside" choice, the Kill and Revive item lists (drop, drag out,
// Delete, context menu, check list) and the seven initial values, with one
// undo step per edit, picking points in a view and reading typed points. A
// kind adds its Geometry page through the hooks below.
class CPhantomDataDock : public CDravoItemDock, public IMimeDataHandler, public IMimeDataSupplier
{
    Q_OBJECT

public:
    // Table ids of the two subject lists (the phantom's list numbers).
    enum SubjectTable_e : qint64
    {
        KillTable = 0,
        ReviveTable = 1
    };

    explicit CPhantomDataDock(QWidget* parent = nullptr);
    ~CPhantomDataDock() override;

    // The phantom kind the dock edits (a PhantomKind_e value).
    virtual qint64 getPhantomKind() const = 0;
    // The phantom shown; null when there is none.
    CPhantom* getPhantom() const;
    // The item id shown in each row of a table, parallel to its rows as built.
    const QVector<qint64>& getTableItemIds(qint64 table) const;
    // The point the next pick goes to (-1: none).
    qint64 getPickTarget() const { return m_nPickTarget; }

    // Forgets every phantom shown and empties the widgets.
    void initializeData();
    // Empties the widgets and both tables; the title and the choices keep their state.
    void clearData() override;
    // Fills the widgets from the phantom, or clears and disables them without one.
    void updateData() override;
    // "Phantom: <full name>", or "Phantom: Not Selected".
    void refreshTitle() override;
    // Ends picking, then forgets the current simulation's phantom and hides.
    void hideDock() override;
    // Rebuilds a table from the phantom's subject list.
    void refreshKillItems();
    void refreshReviveItems();
    // Enables or disables every editing widget (the picture and Close stay).
    void enablePanel(bool enable);
    // Enables or disables the labels and edits of the initial values.
    void showParameters(bool enable);

    // Adds dropped zones, bodies and formations to the list of the table.
    void handleMimeData(qint64 table, const QMimeData* data) override;
    // The drag data of rows of a table; empty without a simulation.
    QMimeData* supplyTableMimeData(qint64 table, QList<QTableWidgetItem*> items) const override;
    // A point picked in a view goes to the point being picked.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;

    // A typed point split at the separator: one to three finite numbers, missing ones 0.
    DVector3D extractPoint(const QString& text, const QString& separator, bool& ok) const;
    // Stores one initial value from its text: empty unsets it, a text that is no finite number is ignored.
    void changeParameter(const QString& name, const QString& text);
    // Stores a point of the Geometry page unless it equals the current one; ends picking of it.
    void changePoint(qint64 target, const DVector3D& point);
    // The same from a typed text (blanks, then commas); a text that does not parse is ignored.
    void changePoint(qint64 target, const QString& text);
    // Points are shown as "x y z", six significant digits each.
    static QString pointText(const DVector3D& point);

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 table);
    void SlotRefreshRelativeLists();
    void SlotMouseRelease(Qt::MouseButton button, qint64 table);
    void SlotRefreshAll() override;
    void on_m_pCloseB_clicked();
    void on_m_pNameE_editingFinished();
    void on_m_pPosNameE_editingFinished();
    void on_m_pInitialParameterCB_clicked(bool checked);
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pPE_editingFinished();
    void on_m_pTE_editingFinished();
    void on_m_pExternalCB_currentIndexChanged(int index);
    void on_actionSelect_Kill_Items_triggered();
    void on_actionModify_Killed_Items_triggered();
    void on_actionModify_Revive_Items_triggered();
    void on_actionSelect_Revive_Items_triggered();
    void on_m_pGasFractionE_editingFinished();
    void on_m_pVaporFractionE_editingFinished();

protected:
    // The object the dock edits for a selectable of its kind (a phantom of the dock's kind).
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;
    // Takes the frame's widgets of the form; call after setupUi, before initializeData.
    void setFrameWidgets(const SPhantomFrameWidgets& widgets);
    // Starts picking a point of the Geometry page.
    void startPicking(qint64 target);
    // Ends a pick in progress and gives the view's clicks back.
    void endPicking();

    // Hooks of a kind. Fills the Geometry page (the update guard is set).
    virtual void updateGeometry(CPhantom* phantom) = 0;
    // Resets the Geometry page (the update guard is set).
    virtual void clearGeometry() = 0;
    // Enables the Geometry page's widgets except the picture.
    virtual void enableGeometry(bool enable) = 0;
    // The edit that shows a point of the Geometry page; null for an unknown target.
    virtual QLineEdit* pointEdit(qint64 target) const = 0;
    // A point of the phantom as shown, and its store.
    virtual DVector3D getPoint(CPhantom* phantom, qint64 target) const = 0;
    virtual void setPoint(CPhantom* phantom, qint64 target, const DVector3D& point) = 0;
    // The pick that a change of the point ends (by default the point itself).
    virtual qint64 pickTargetOf(qint64 target) const { return target; }
    // Shows a point read back after it was stored (the update guard is set).
    virtual void showStoredPoint(CPhantom*, qint64) {}

private:
    CTableWidget* table(qint64 table) const;
    void refreshTable(qint64 table);
    void selectTableItems(qint64 table);
    void modifyTableItems(qint64 table);

    SPhantomFrameWidgets m_W;
    QList<QTableWidgetItem*> m_KillItems;
    QList<QTableWidgetItem*> m_ReviveItems;
    QVector<qint64> m_KillIds;
    QVector<qint64> m_ReviveIds;
    qint64 m_nPickTarget = -1;
};

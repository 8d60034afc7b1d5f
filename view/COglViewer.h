#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "framework/OglMouseMode.h"
#include "view/IViewer.h"
#include "view/SCamera.h"
#include "view/SCameraOperator.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

class COpenGLDrawer;
class QAction;
class QMenu;

namespace Ui
{
class COglViewer;
}

// The kind of a split request of a view pane.
enum ViewSplit_e : int
{
    // A new view showing copies of this view's simulations.
    ViewSplitCopy = 0,
    // Another pane on the same view.
    ViewSplitInstance = 1,
    // A new view without simulations.
    ViewSplitEmpty = 2,
    // An analysis item pane.
    ViewSplitPlotter = 3
};

Q_DECLARE_METATYPE(ViewSplit_e)

// A 3-D view pane of the main window: a headline (number, split, link,
// maximise and close buttons, active marker) above one view widget. It relays
// the view's camera changes, mouse modes, activation, picked points and
// context menu to the main window and back, turns its buttons into split,
// expand and close requests, and saves and restores the view's camera.
class COglViewer : public QWidget, public IViewer
{
    Q_OBJECT

public:
    // A pane on a view; the share widget is not used.
    COglViewer(qint64 viewId, qint64 paneId, qint64 nameId, bool active, QWidget* shareWidget = nullptr,
               QWidget* parent = nullptr);
    ~COglViewer() override;

    // The pane bytes: the view's camera bytes and its rotation centre, then the linked flag when
    // withLink is set.
    virtual QByteArray saveToByteArray(bool withLink = false) const;
    // Reads pane bytes; false (nothing changed) for damaged bytes. With withLink, a linked flag
    // after the rotation centre is taken too; bytes without one leave the flag as it is.
    virtual bool loadFromByteArray(const QByteArray& bytes, bool withLink = false);
    int getViewerType() const override { return 0; }

    // Builds the view widget, the split menus and the connections.
    void initializeData();
    // The view the pane shows; given to the view widget.
    void setId(qint64 viewId);
    qint64 getId() const { return m_nViewId; }
    qint64 getPaneId() const { return m_nPaneId; }
    // Gives the pane another view index; the main window renumbers panes after a close.
    void setPaneId(qint64 paneId) { m_nPaneId = paneId; }
    // The number shown in the headline.
    void setNameId(qint64 nameId);
    qint64 getNameId() const { return m_nNameId; }
    // Marks the pane active (headline only: the marker and the view keep their state).
    void setActive(bool active, bool headlineOnly);
    bool getActive() const { return m_bActive; }
    // Links the pane's camera to the other linked panes.
    void setLink(bool linked);
    bool getLink() const { return m_bLinked; }
    // Flips the expanded state and requests it.
    void toggleExpand();
    bool getExpanded() const { return m_bExpanded; }
    // Hides the headline.
    void setBatchMode();
    // The view widget's camera.
    SCamera getCamera() const;
    void setCamera(const SCamera& camera, qint64 mode);
    // Makes (true) or removes (false) the connections between the view widget and the pane.
    void connectOglDrawer(bool connectDrawer);
    // The view widget.
    COpenGLDrawer* getOpenGLDrawer() const { return m_pOpenGLDrawer; }

signals:
    void SignalSplit(qint64 paneId, Qt::Orientation orientation, ViewSplit_e kind, qint64 analyzeType);
    void SignalExpand(qint64 paneId, bool expanded);
    void SignalActivated(qint64 paneId);
    void SignalClose(qint64 paneId);
    void SignalCameraChangeIn(CameraOperator_e operation, SCameraOperator cameraOperator);
    void SignalCameraChangeOut(qint64 paneId, CameraOperator_e operation, SCameraOperator cameraOperator);
    void SignalModeIn(OglMouseMode_e mode);
    void SignalModeOut(OglMouseMode_e mode);
    void SignalPopupMenu();
    void SignalPointSelected(DVector3D position, IVector3D ijk);

public slots:
    // Passes a camera change of the view on while the pane is linked.
    void SlotCameraChangeOut(CameraOperator_e operation, SCameraOperator cameraOperator);
    void SlotActivated();
    // A plotter action of a split menu was chosen.
    void SlotPlotterSplit();

private slots:
    void on_m_pLinkViewB_clicked();
    void on_m_pExpandViewB_clicked();
    void on_m_pCloseViewB_clicked();
    void on_actionHEmpty_triggered();
    void on_actionVEmpty_triggered();
    void on_actionHInstance_triggered();
    void on_actionVInstance_triggered();
    void on_actionHCopy_triggered();
    void on_actionVCopy_triggered();
    void on_actionVPlotter_triggered();
    void on_actionHPlotter_triggered();

private:
    // A split menu with the empty, instance and copy actions and the plotter sub-menus.
    QMenu* buildSplitMenu(QAction* empty, QAction* instance, QAction* copy, QList<QAction*>* plotters);

    Ui::COglViewer* ui;
    qint64 m_nViewId;
    qint64 m_nPaneId;
    qint64 m_nNameId;
    bool m_bActive;
    bool m_bLinked = true;
    bool m_bExpanded = false;
    COpenGLDrawer* m_pOpenGLDrawer = nullptr;
    QMenu* m_pHorizontalMenu = nullptr;
    QMenu* m_pVerticalMenu = nullptr;
    QList<QAction*> m_pHorizontalPlotterList;
    QList<QAction*> m_pVerticalPlotterList;
};

#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "framework/CPreferences.h"
#include "framework/DisplayType.h"
#include "framework/IMainWindow.h"
#include "framework/IMainWindowUndo.h"
#include "view/CColormap.h"
#include "view/COglViewer.h"
#include "view/SCamera.h"
#include "view/SCameraOperator.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <QSize>
#include <QVector>

#include <functional>
#include <memory>

class CDockWidget;
class IAnalyzeItemViewer;
struct SSplitterRecord;
class CRangeSlider;
class CSharedDisplayKeeper;
class CSliderWithValue;
class IMouseClickReceiver;
class ISelectable;
class ISimulation;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QWidgetAction;

namespace Ui
{
class CMainWindow;
}

// The variable a selection command sets.
enum VariableType_e : int
{
    VariableScalar = 0,
    VariableVector = 1,
    VariableThreshold = 2
};

// The application's main window: the view area with its 3-D panes, the
// simulation tabs with their items panels, the docks, the actions, menus and
// tool bars of the window and of the modules, the display commands on the
// selection and the orderly shutdown. Its implementation is spread over
// CMainWindow*.cpp by responsibility.
class CMainWindow : public QMainWindow, public IMainWindow, public IMainWindowUndo
{
    Q_OBJECT

public:
    // Builds and initialises the whole window.
    explicit CMainWindow(QWidget* parent = nullptr);
    ~CMainWindow() override;

    // Views and simulations.
    // The pane with the view index, or null.
    COglViewer* getOglViewer(qint64 viewIndex) const;
    // The first pane showing the view id, or null.
    COglViewer* getViewId(qint64 viewId) const;
    QWidget* getViewPane(qint64 viewId) const override { return getViewId(viewId); }
    // Applies a camera operation to the active pane and every pane linked with it.
    void applyCameraOperator(CameraOperator_e operation, const SCameraOperator& cameraOperator);
    // The panes that follow a pane: all linked panes when it is linked, else the pane alone.
    QList<COglViewer*> getLinkedViewList(COglViewer* viewer) const;
    qint64 getActiveViewId() const override;
    // The active simulation of a view (-1: the active view), or null.
    ISimulation* getActiveSimulation(qint64 viewId) const;
    qint64 getActiveSimulationId(qint64 viewId) const override;
    // Every 3-D pane of the view area, in creation order.
    const QList<COglViewer*>& getOglViewerList() const { return m_pOglViewerList; }
    // Wires (true) or unwires (false) one pane's signals to the window.
    void connectOglViewer(COglViewer* viewer, bool connectViewer);
    // The simulations shown in a view with their display state for it.
    QByteArray saveViewIdToByteArray(qint64 viewId) const;
    // A pane's own state (its camera); empty without a pane of that index.
    QByteArray saveViewIndexToByteArray(qint64 viewIndex) const;
    void loadViewIndexFromByteArray(qint64 viewIndex, const QByteArray& bytes);
    // 0 a 3-D pane is expanded, 1 an analysis pane, 2 none.
    int getExpendedViewType() const;
    // Switches the window and the modules to batch mode; one-way.
    void setBatchMode();
    bool getIsBatchMode() const { return m_bBatchMode; }

    // IMainWindow.
    void refreshView(qint64 viewId, bool immediate, bool updateActions) override;
    void setBlockViewDrawing(qint64 viewId, bool block) override;
    void setStatusbarText(const QString& text) override;
    void refreshDockWidgets() override;
    void setOglMouseMode(int mode) override;
    // Dismantles the window's contents; called once, by the widget manager.
    void startExit() override;
    // IMainWindowUndo.
    void refreshUndoRedoActions() override;

    // Display commands on the selected items of the active simulation in the active view.
    QVector<ISelectable*> getSelectedSelectable(qint64 viewId, qint64 simulationId) const;
    void setSelectableVisible(bool visible);
    void setSelectableNodeVisible(bool visible);
    void setSelectableOnNodes(bool onNodes);
    void setSelectableDisplay(DisplayType_e type);
    void setSelectableAlpha(qint64 opacity);
    void setSelectableShowHoles(bool show);
    // True: the window's wireframe colour; false: its shade colour.
    void setSelectableColor(bool wireframe);
    void setSelectableThickness(double thickness);
    void setSelectableGeometricColor(bool geometric);
    void setSelectableColormap(const CColormap& colormap);
    void setSelectableColormapRange(QPointF range);
    void setSelectableThresholdEnable(bool enabled);
    void setSelectableThresholdRange(QPointF range);
    void setSelectableVariableId(VariableType_e type, qint64 variableId);
    // Enables the actions and fills the tool-bar fields from the active simulation and the selection.
    void updatePossibleActions() const;
    // The same from a selection the caller read.
    void updatePossibleActions(const QVector<ISelectable*>& selection) const;
    // Tells the docks the selection of the active simulation in the active view when it is another one.
    void announceSelection(const QVector<ISelectable*>& selection);

    // Refreshes the simulation-dependent widgets, the simulation tabs and the docks.
    void updateSimulationWidgets();
    void updateItemPanel();
    void updateDockPanels();
    // Re-reads the masks of every items panel.
    void updateMask();

    // Set-up services.
    void initializeStyleSheets();
    void updateStyleSheet();
    void updateRecentFiles();
    // Connects (true) or disconnects (false) a dock; a listed dock is never listed twice.
    void connectDockWidget(CDockWidget* dock, bool connectDock);
    using QMainWindow::addAction;
    // Makes an action without parent owned by the window.
    QAction* addAction(const QString& iconPath, const QString& text, const QList<QKeySequence>& shortcuts);
    QAction* addAction(const QString& iconPath, const QString& text, const QKeySequence& shortcut);
    QAction* addAction(const QString& text);
    QAction* addAction(const QString& text, const QKeySequence& shortcut);
    QToolButton* addToolButton();
    // Adds a tool bar (object name: the title without blanks) with its toggle in View > Toolbars.
    QToolBar* createToolBar(const QString& title, Qt::ToolBarArea area, const QString& toggleText);

    // Pane layout: the tree of splitters whose leaves are 3-D and analysis panes.
    // The analysis pane with the view index, or null.
    IAnalyzeItemViewer* getAnalyzeItemViewer(qint64 viewIndex) const;
    // Every analysis pane of the view area, in creation order.
    const QList<IAnalyzeItemViewer*>& getAnalyzeItemViewerList() const { return m_pItemViewerList; }
    // Wires (true) or unwires (false) one analysis pane's signals to the window.
    void connectAnalyzeItemViewer(IAnalyzeItemViewer* viewer, bool connectViewer);
    QSplitter* getRootSplitter() const { return m_pRootSplitter; }
    qint64 getActiveViewIndex() const { return m_nActiveViewIndex; }
    // One more than the largest view index in use.
    qint64 getNextViewIndex() const { return m_nNextViewIndex; }
    // The splitter of the tree that directly holds the widget, or null.
    QSplitter* getWidgetSplitter(QSplitter* splitter, QWidget* widget) const;
    // The panes of a tree, first child before second.
    QList<QWidget*> getSplitterWidgets(QSplitter* splitter) const;
    // The layout record of a tree; an expanded pane is written in its place in the tree.
    QByteArray saveSplitterList(QSplitter* splitter) const;
    // Fills an empty splitter from a layout record; the flag tells whether the first
    // 3-D pane has taken its leaf. False, and nothing changed, for damaged bytes.
    bool loadSplitterList(const QByteArray& bytes, QSplitter* splitter, bool& firstPlaced);
    // Takes apart and deletes later the nested splitters of a splitter with two children.
    void clearSplitterList(QSplitter* splitter);
    // One more than the largest view id (name id) of the 3-D panes, at least 1.
    qint64 getNextViewId() const;
    qint64 getNextNameId() const;
    // The number of 3-D panes showing the view id.
    qint64 getOglViewerInstanceCount(qint64 viewId) const;
    // The 3-D pane to activate after the pane of the view index closed.
    qint64 getPreviousOglViewIndex(qint64 viewIndex) const;
    // The cameras of a tree's 3-D panes, and setting them back, in layout order.
    QVector<SCamera> getSplitterCameraList(QSplitter* splitter) const;
    void setSplitterCameraList(QSplitter* splitter, const QVector<SCamera>& cameras, Qt::Orientation orientation,
                               qint64& counter);

    // What the window holds, for the docks, the modules and tests.
    const QList<QAction*>& getActionList() const { return m_pActionList; }
    const QList<QWidget*>& getWidgetList() const { return m_pWidgetList; }
    const QList<CDockWidget*>& getDockList() const { return m_pDockList; }
    // The window's own docks in creation order (null where no dock is made).
    const QVector<CDockWidget*>& getOwnDockList() const { return m_pOwnDockList; }
    QWidget* getAnalysisWindow() const { return m_pAnalysisWindow; }
    const CColormap& getColormap() const { return m_Colormap; }
    bool getApplyToChildren() const;
    IMouseClickReceiver* getMouseClickReceiver() const { return m_pMouseClickReceiver; }
    const QStringList& getStyleSheetList() const { return m_sStyleSheetList; }
    void setShadeColor(const QColor& color) { m_ShadeColor = color; }
    void setWireframeColor(const QColor& color) { m_WireframeColor = color; }

signals:
    // Asks every connected dock but the given widget to close.
    void SignalCloseExcept(QWidget* keep);
    // Makes every connected dock refresh.
    void SignalRefreshDockWidgets();
    // The selection of the active simulation in the active view is another one now.
    void SignalSelectionChanged(QVector<ISelectable*> selection);
    // An analysis pane was activated: the analysis property dock shows its item.
    void SignalAnalyzeItemActivated(qint64 itemId);

public slots:
    void SlotActiveSimulationChanged() override;
    void SlotInitializeToolButton(QToolButton* button, QAction* action);
    void SlotToolButtonClicked(QAction* action);
    void SlotOpenSimulation(const QString& fileName);
    void SlotMouseClickReceiver(IMouseClickReceiver* receiver);
    void SlotSimulationNameChanged(qint64 simulationId);
    void SlotUpdateToggleMask();
    void SlotUpdatePreferences();
    void SlotBindLocalRange(bool bind);
    void SlotShowAnalyzeWindow(bool show);
    void SlotTerminalRun() override;

    // File.
    void SlotNewSimulation();
    void SlotAnalyzeSimulation();
    void SlotSaveSimulation();
    void SlotSaveAsSimulation();
    void SlotOpenSimulation();
    void SlotOpenRecentFiles();
    void SlotClearRecentFiles();
    void SlotImport();
    void SlotExport();
    void SlotPreferences();
    void SlotExit();
    void SlotImportSimulationRestart();
    void SlotImportCompleteRestart();
    void SlotExportSimulationRestart();
    void SlotExportCompleteRestart();
    void SlotExportScreenshot();

    // Edit.
    void SlotUndo();
    void SlotRedo();
    void SlotDuplicate();
    void SlotDelete();
    void SlotTranslate();
    void SlotRotate();
    void SlotScale();
    void SlotMirror();
    void SlotResetTransform();

    // View.
    void SlotZoomIn();
    void SlotZoomOut();
    void SlotZoomToFit();
    void SlotZoomToSelection();
    void SlotResetView();
    void SlotAlignXPositive();
    void SlotAlignXNegative();
    void SlotAlignYPositive();
    void SlotAlignYNegative();
    void SlotAlignZPositive();
    void SlotAlignZNegative();
    void SlotRotatePlus90Deg();
    void SlotRotateMinus90Deg();
    void SlotSaveCamera();
    void SlotLoadCamera();
    void SlotDefaultView();

    // Selection.
    void SlotSelectAll();
    void SlotDeselectAll();
    void SlotToggleSelection();
    void SlotSelectAdjacent();
    void SlotAngleLimit();
    void SlotToggleMask();

    // Display.
    void SlotShow();
    void SlotHide();
    void SlotOutlineDisplay();
    void SlotWireframeDisplay();
    void SlotShadedDisplay();
    void SlotShadedWireframeDisplay();
    void SlotContourDisplay();
    void SlotNodeDisplay();
    void SlotVectorDisplay();
    void SlotGridOnNode();
    void SlotGridOnCellCenter();
    void SlotShowNodes();
    void SlotHideNodes();
    void SlotWireframeColor();
    void SlotShadedColor();
    void SlotLineThickness();
    void SlotRainbowColor();
    void SlotShowHoles();
    void SlotHideHoles();
    void SlotGeometryColor();
    void SlotScalarColor();
    void SlotTransparency();
    void SlotAlphaChanged();
    void SlotDisplayExtension();

    // Variables, thresholds and colormaps.
    void SlotOnScalarFunctionEntered();
    void SlotOnVectorFunctionEntered();
    void SlotBrowseScalar();
    void SlotBrowseVector();
    void SlotBrowseThreshold();
    void SlotToggleColormapLegend();
    void SlotThresholdEnable(bool enabled);
    void SlotMinThresholdEditingFinished();
    void SlotMaxThresholdEditingFinished();
    void SlotMinThresholdChanged(double value);
    void SlotMaxThresholdChanged(double value);
    void SlotColormap();
    void SlotLocalRange();
    void SlotGlobalRange();
    void SlotColormapDialog();
    void SlotVectorDialog();
    void SlotUnify();

    // Help.
    void SlotWhatsNew();
    void SlotAbout();

    // Panes.
    void SlotViewerActivated(qint64 viewIndex);
    // Activates a pane; with force also the pane that is active already.
    void SlotViewerActivated(qint64 viewIndex, bool force);
    // Empties every other analysis pane that shows the item.
    void SlotAnalyzeItemLoaded(qint64 viewIndex, qint64 itemId);
    void SlotViewerSplit(qint64 viewIndex, Qt::Orientation orientation, ViewSplit_e kind, qint64 analyzeType);
    void SlotViewerClose(qint64 viewIndex);
    void SlotViewerExpand(qint64 viewIndex, bool expand);
    void SlotCameraChange(qint64 viewIndex, CameraOperator_e operation, SCameraOperator cameraOperator);
    void SlotPopupMenu();
    void SlotPointSelected(DVector3D point, IVector3D ijk);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_m_pSimulationTabList_tabCloseRequested(int index);
    void on_m_pSimulationTabList_currentChanged(int index);

private:
    void initializeData();
    void initializeActions();
    void connectActions();
    void initializeToolButtons();
    void initializeMenus();
    void initializeToolbars();
    void initializeDockWidgets();
    void initializeModules();
    // The Display and Analyze tool bars' drop-down buttons.
    QToolButton* addMenuButton(const QList<QAction*>& actions, QAction* defaultAction);

    // Runs a display command: the selection, a wait cursor, an undo step when asked,
    // the setter on each selectable, redraw and close in the given order.
    void applyToSelection(bool undoStep, bool closeBeforeRedraw, const std::function<void(ISelectable*, bool)>& setter);
    // Starts the step of a display command on the selection: it keeps the items whose
    // selectables the command reaches when each is an item's of the simulation, else the whole state.
    static void startSelectionAction(ISimulation* simulation, const QVector<ISelectable*>& selection,
                                     bool withDetached);
    // Stores the window geometry and state in the settings store.
    void saveWindowSettings() const;
    // What closing the window and "Exit" both do before the window goes: asks every simulation
    // its closing question, then backs up the display, stores the window settings and hides
    // the analysis window. False, with everything left as it was, when a question got No.
    bool prepareClosing();
    // Position of the sender among the actions, -1 when it is none of them.
    int senderIndex(const QList<QAction*>& actions) const;
    // The module of the position among the modules that answer the question true.
    class CModuleInterface* moduleAt(int position, bool analyze) const;
    void fillThresholdFields(QPointF range) const;
    // A threshold field's edit (0 minimum, 1 maximum) and a threshold handle's move, applied to the selection.
    void thresholdFieldEdited(int handle);
    void thresholdHandleMoved(int handle, double value);
    void alignActiveView(Axis_e axis, qint64 sign);

    // File flows and refresh.
    // Saves the active simulation through its module, under its own file name
    // unless askName (or it has none); the name goes onto the recent files.
    void saveActiveSimulation(bool askName);
    // Puts the path at the front of the recent files (once, at most ten) and stores the preferences.
    void addRecentFile(const QString& path);
    // Gives every selectable of the active simulation in the active view the thickness, as one undo step.
    void updateLineThicknessInPrefrences(double thickness);

    // Pane layout and restart files.
    // The children of a splitter; the expansion splitter counts the expanded pane as its child.
    QList<QWidget*> splitterChildren(QSplitter* splitter) const;
    // A new splitter with the window's settings (no opaque resizing, the preferred handle width).
    QSplitter* createSplitter() const;
    // Builds a tree from a checked layout record into an empty splitter.
    void buildSplitterList(const SSplitterRecord& record, QSplitter* splitter, bool& firstPlaced);
    // Puts an expanded pane back into the tree.
    void restoreExpandedPane();

    // Colour, variable and colormap commands (CMainWindow.Colour.cpp).
    // Shows the variable of a kind (0 scalar, 1 vector) named in the field, or tells that none has the name.
    void variableFieldEntered(QLineEdit* field, qint64 variableType);
    // Lets the user pick a variable of a kind and gives it to the selection as the target variable.
    void browseVariable(qint64 variableType, VariableType_e target);
    // Sets the selection's colormap range to its own data range (true) or its variables' whole range.
    void applyColormapRange(bool local);

    // Module types the window walks (no module has type 6 or above; empty slots are skipped).
    static constexpr qint64 ModuleIndexCount = 6;

    Ui::CMainWindow* ui = nullptr;
    bool m_bExiting = false;
    bool m_bThresholdEdit = false;
    bool m_bTabUpdate = false;
    // The simulation and the selectables of the selection last told to the docks.
    qint64 m_nAnnouncedSimulationId = -1;
    QVector<qint64> m_AnnouncedSelectionIds;
    // What the selection shows in the variable and threshold fields, read at each of its changes.
    std::unique_ptr<CSharedDisplayKeeper> m_pSharedDisplay;
    QByteArray m_DefaultGeometry;
    QByteArray m_DefaultState;
    qint64 m_nActiveViewIndex = -1;
    qint64 m_nNextViewIndex = 1;
    QList<COglViewer*> m_pOglViewerList;
    QList<IAnalyzeItemViewer*> m_pItemViewerList;
    QSplitter* m_pRootSplitter = nullptr;
    QSplitter* m_pExpansionSplitter = nullptr;
    // The pane shown alone in the view area, while one is expanded.
    QWidget* m_pExpandedPane = nullptr;
    // The sizes of the expanded pane's splitter when it still held the pane.
    QList<int> m_ExpansionSizes;
    IMouseClickReceiver* m_pMouseClickReceiver = nullptr;
    bool m_bBatchMode = false;

    // Tool buttons, submenus, tool bars and tool-bar widgets.
    QToolButton* m_pNewSimulationButton = nullptr;
    QToolButton* m_pAnalyzeButton = nullptr;
    QList<QAction*> m_pNewSimulationActionList;
    QList<QAction*> m_pAnalyzeActionList;
    QMenu* m_pRecentFilesMenu = nullptr;
    QMenu* m_pImportMenu = nullptr;
    QMenu* m_pExportMenu = nullptr;
    QMenu* m_pToolbarsMenu = nullptr;
    QMenu* m_pMaskMenu = nullptr;
    QMenu* m_pDisplayMenu = nullptr;
    QMenu* m_pAlignMenu = nullptr;
    QMenu* m_pTransformMenu = nullptr;
    QToolBar* m_pMaskToolBar = nullptr;
    QToolButton* m_pTransparencyButton = nullptr;
    CSliderWithValue* m_pTransparencySlider = nullptr;
    QWidgetAction* m_pTransparencyAction = nullptr;
    QLineEdit* m_pScalarField = nullptr;
    QLineEdit* m_pVectorField = nullptr;
    QLineEdit* m_pThresholdVariableField = nullptr;
    QLineEdit* m_pMinThresholdField = nullptr;
    QLineEdit* m_pMaxThresholdField = nullptr;
    CRangeSlider* m_pThresholdSlider = nullptr;
    QCheckBox* m_pThresholdCheckBox = nullptr;
    QCheckBox* m_pBindLocalCheckBox = nullptr;
    QWidgetAction* m_pBindLocalAction = nullptr;
    QWidget* m_pAnalysisWindow = nullptr;

    // Actions, by table.
    QAction* m_pSaveAction = nullptr;
    QAction* m_pSaveAsAction = nullptr;
    QAction* m_pOpenAction = nullptr;
    QList<QAction*> m_pRecentFileActionList;
    QAction* m_pClearRecentAction = nullptr;
    QAction* m_pImportAction = nullptr;
    QAction* m_pExportAction = nullptr;
    QAction* m_pPreferencesAction = nullptr;
    QAction* m_pExitAction = nullptr;
    QList<QAction*> m_pImportSimulationRestartList;
    QList<QAction*> m_pImportCompleteRestartList;
    QAction* m_pExportSimulationRestartAction = nullptr;
    QAction* m_pExportCompleteRestartAction = nullptr;
    QAction* m_pScreenshotAction = nullptr;
    QAction* m_pUndoAction = nullptr;
    QAction* m_pRedoAction = nullptr;
    QAction* m_pDuplicateAction = nullptr;
    QAction* m_pDeleteAction = nullptr;
    QAction* m_pTranslateAction = nullptr;
    QAction* m_pRotateAction = nullptr;
    QAction* m_pScaleAction = nullptr;
    QAction* m_pMirrorAction = nullptr;
    QAction* m_pResetTransformAction = nullptr;
    QAction* m_pZoomInAction = nullptr;
    QAction* m_pZoomOutAction = nullptr;
    QAction* m_pZoomToFitAction = nullptr;
    QAction* m_pZoomToSelectionAction = nullptr;
    QAction* m_pResetViewAction = nullptr;
    QAction* m_pTerminalAction = nullptr;
    QList<QAction*> m_pAlignActionList;
    QList<QAction*> m_pSaveCameraList;
    QList<QAction*> m_pLoadCameraList;
    QList<SCamera> m_CameraList;
    QAction* m_pSelectAllAction = nullptr;
    QAction* m_pDeselectAllAction = nullptr;
    QAction* m_pToggleSelectionAction = nullptr;
    QAction* m_pSelectAdjacentAction = nullptr;
    QAction* m_pAngleLimitAction = nullptr;
    QAction* m_pApplyToChildrenAction = nullptr;
    QList<QAction*> m_pVisibilityActionList;
    QList<QAction*> m_pDisplayTypeActionList;
    QList<QAction*> m_pGridActionList;
    QList<QAction*> m_pNodesActionList;
    QList<QAction*> m_pColorActionList;
    QList<QAction*> m_pHolesActionList;
    QList<QAction*> m_pColoringActionList;
    QAction* m_pTransparencyActionItem = nullptr;
    QAction* m_pDisplayExtensionAction = nullptr;
    QAction* m_pBrowseScalarAction = nullptr;
    QAction* m_pBrowseVectorAction = nullptr;
    QAction* m_pBrowseThresholdAction = nullptr;
    QAction* m_pToggleMaskAction = nullptr;
    QAction* m_pLegendAction = nullptr;
    QAction* m_pColormapAction = nullptr;
    QAction* m_pLocalRangeAction = nullptr;
    QAction* m_pGlobalRangeAction = nullptr;
    QAction* m_pColormapDialogAction = nullptr;
    QAction* m_pVectorDialogAction = nullptr;
    QAction* m_pUnifyAction = nullptr;
    QAction* m_pAnalyzeWindowAction = nullptr;
    QAction* m_pWhatsNewAction = nullptr;
    QAction* m_pAboutAction = nullptr;
    QAction* m_pDefaultViewAction = nullptr;

    CColormap m_Colormap;
    QColor m_ShadeColor;
    QColor m_WireframeColor;
    QList<QAction*> m_pActionList;
    QList<QWidget*> m_pWidgetList;
    QList<QWidgetAction*> m_pWidgetActionList;
    QList<CDockWidget*> m_pDockList;
    QVector<CDockWidget*> m_pOwnDockList;
    QList<QAction*> m_pMaskActionList;
    QStringList m_sStyleSheetList;
    CPreferences m_Preferences;

    // Edit, camera and picture commands (CMainWindow.Edit.cpp, CMainWindow.Slots.cpp,
    // CMainWindow.Screenshot.cpp).
public:
    // The expanded pane, the active pane or the whole pane layout as one picture.
    // Background 0 as displayed, 1 the custom colour, 2 transparent; the flags
    // choose the overlays and whether only the active pane is taken.
    QImage saveScreenshotToImage(qint64 width, qint64 height, qint64 background, bool axes, bool annotations,
                                 bool scaling, bool activeViewOnly);
    // The same picture as RGB bytes, rows from the top; copied only when the buffer
    // is not null and its length holds the whole picture. Gives the picture's size.
    QSize saveScreenshotToBuffer(unsigned char* buffer, unsigned long length, qint64 width, qint64 height,
                                 qint64 background, bool axes, bool annotations, bool scaling, bool activeViewOnly);
    // The size of that picture at the screen's scale: what it shows, without pane headlines;
    // an empty size when there is nothing to take.
    QSize getScreenshotSize(bool activeViewOnly) const;

private:
    // What a picture shows: the view of a 3-D pane, the item widget of an analysis pane or,
    // with both null, the whole layout; false when there is nothing to take.
    bool screenshotSource(bool activeViewOnly, COglViewer** pane, QWidget** item) const;
    // Gives the selection to one of the window's transform docks and shows it.
    void showTransformDock(int dock);
    // Turns the active pane and its linked panes by a quarter turn (+1 or -1) in the screen plane.
    void turnActiveView(int direction);
    // The operator whose matrix the quarter turns overwrite and send.
    SCameraOperator m_QuarterTurnOperator;
};

// The window's actions: made once, owned by the window, each connected to its handler.

#include "ui/window/CMainWindow.h"

#include "ui/window/MainWindowFactories.h"

#include <QAction>
#include <QIcon>

// The other three overloads end here, so each action made through them is recorded in
// m_pActionList, in order of creation. The action gets no Qt parent, which means the QObject tree
// does not manage its lifetime.
QAction* CMainWindow::addAction(const QString& iconPath, const QString& text, const QList<QKeySequence>& shortcuts)
{
    auto* action = new QAction(iconPath.isEmpty() ? QIcon() : QIcon(iconPath), text, nullptr);
    // An empty list leaves the action without a shortcut. The first sequence of a longer list
    // becomes the primary one, which QAction::shortcut() returns.
    if (!shortcuts.isEmpty())
        action->setShortcuts(shortcuts);
    m_pActionList.append(action);
    return action;
}

QAction* CMainWindow::addAction(const QString& iconPath, const QString& text, const QKeySequence& shortcut)
{
    // Wraps the single sequence in a list, because the overload above takes shortcuts only in that
    // form.
    return addAction(iconPath, text, QList<QKeySequence>{shortcut});
}

QAction* CMainWindow::addAction(const QString& text)
{
    // An empty path leads to a null icon, so the action carries text alone.
    return addAction(QString(), text, QList<QKeySequence>());
}

QAction* CMainWindow::addAction(const QString& text, const QKeySequence& shortcut)
{
    return addAction(QString(), text, QList<QKeySequence>{shortcut});
}

// Creates the actions group by group, then the analysis window, and connects everything at the
// end. Run it once, before code that uses the action members: a second run would append ten more
// recent-file entries and four more camera slots to their lists and make new actions for the rest.
void CMainWindow::initializeActions()
{
    // A typed empty list for actions with an icon but no shortcut. A bare {} as third argument
    // would fit both the QList and the QKeySequence overload, and the call would be ambiguous.
    const QList<QKeySequence> none;
    // File.
    m_pSaveAction = addAction(":/Icons/save.png", "Save", QKeySequence("Ctrl+S"));
    m_pSaveAsAction = addAction("Save As...");
    m_pOpenAction = addAction(":/Icons/Browse.png", "Open...", QKeySequence("Ctrl+O"));
    // Ten placeholders, hidden as long as they stand for no file. Creating them up front lets
    // connectActions() wire them once; filling an entry later only needs a new text and
    // setVisible(true).
    for (int i = 0; i < 10; ++i)
    {
        QAction* action = addAction("None");
        action->setVisible(false);
        m_pRecentFileActionList.append(action);
    }
    m_pClearRecentAction = addAction("Clear Menu");
    m_pImportAction = addAction(":/Icons/Import.png", "Import...", none);
    m_pExportAction = addAction(":/Icons/Export.png", "Export...", none);
    m_pPreferencesAction = addAction(":/Icons/preferences.png", "Preferences...", none);
    m_pExitAction = addAction(":/Icons/Exit.png", "Exit", QKeySequence("Ctrl+Q"));
    // Restart files and screenshot.
    m_pImportSimulationRestartList = {addAction("Simulation (Data and Display)"), addAction("Simulation (Display only)")};
    // As in the simulation pair above, entry 0 is for data and display, entry 1 for display only.
    // Both entries of a pair are connected to one slot that gets no argument, so the connection
    // itself does not tell them apart.
    m_pImportCompleteRestartList = {addAction("Complete (Data and Display)"), addAction("Complete (Display only)")};
    m_pExportSimulationRestartAction = addAction("Simulation");
    m_pExportCompleteRestartAction = addAction("Complete");
    m_pScreenshotAction = addAction(":/Icons/camera.png", "Screenshot", QKeySequence("Ctrl+P"));
    // Edit and transform.
    m_pUndoAction = addAction(":/Icons/undo.png", "Undo", QKeySequence("Ctrl+Z"));
    // The braces pick the list overload: Ctrl+Y is the primary shortcut and Ctrl+Shift+Z a second
    // one for the same action.
    m_pRedoAction = addAction(":/Icons/redo.png", "Redo", {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    m_pDuplicateAction = addAction(":/Icons/copy.png", "Duplicate", none);
    m_pDeleteAction = addAction(":/Icons/Delete.png", "Delete", none);
    m_pTranslateAction = addAction(":/Icons/translate.png", "Translate...", none);
    m_pRotateAction = addAction(":/Icons/rotate.png", "Rotate...", none);
    m_pScaleAction = addAction(":/Icons/scale.png", "Scale...", none);
    m_pMirrorAction = addAction(":/Icons/mirror.png", "Mirror...", none);
    m_pResetTransformAction = addAction(":/Icons/home.png", "Reset Transform", none);
    // Zoom, view and align.
    m_pZoomInAction = addAction(":/Icons/zoom_in.png", "Zoom In", QKeySequence("Ctrl++"));
    // The last character is the key itself, so this is Ctrl with minus, just as "Ctrl++" above is
    // Ctrl with plus.
    m_pZoomOutAction = addAction(":/Icons/zoom_out.png", "Zoom Out", QKeySequence("Ctrl+-"));
    m_pZoomToFitAction = addAction(":/Icons/zoom_extent.png", "Zoom To Fit", QKeySequence("Alt+Z"));
    m_pZoomToSelectionAction = addAction(":/Icons/zoom_area.png", "Zoom To Selection", none);
    m_pResetViewAction = addAction(":/Icons/reset_view.png", "Reset View", QKeySequence("Alt+R"));
    m_pTerminalAction = addAction(":/Icons/monitor.png", "Terminal Output...", none);
    // The order is fixed by the align table in connectActions(), which pairs actions and slots by
    // position: six axis directions, then the two rotations. An entry added or moved here needs
    // the same change there.
    m_pAlignActionList = {addAction(":/Icons/x+.ico", "X Positive", none),
                          addAction(":/Icons/x-.ico", "X Negative", none),
                          addAction(":/Icons/y+.ico", "Y Positive", none),
                          addAction(":/Icons/y-.ico", "Y Negative", none),
                          addAction(":/Icons/z+.ico", "Z Positive", none),
                          addAction(":/Icons/z-.ico", "Z Negative", none),
                          addAction(":/Icons/plus_90.png", "+90[deg] Rotation", none),
                          addAction(":/Icons/minus_90.png", "-90[deg] Rotation", none)};

    // Camera slots.
    const QList<int> digits = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    // Each pass adds one entry to three parallel lists, so index n means the same slot in the save
    // actions, the load actions and the cameras. For n = 0, Ctrl+1 saves and Alt+1 loads. Adding a
    // key to digits extends all three lists together.
    for (int n = 0; n < digits.size(); ++n)
    {
        // Modifier and key occupy separate bits of the int, so adding them combines them: Qt::CTRL
        // is 0x04000000 and Qt::Key_1 is 0x31, which gives 0x04000031.
        m_pSaveCameraList.append(addAction("Save", QKeySequence(int(Qt::CTRL) + digits.at(n))));
        QAction* load = addAction("Load", QKeySequence(int(Qt::ALT) + digits.at(n)));
        // Disabled at the start, because the camera of this slot is still a default SCamera with
        // nothing saved in it.
        load->setEnabled(false);
        m_pLoadCameraList.append(load);
        m_CameraList.append(SCamera());
    }

    // Selection.
    m_pSelectAllAction = addAction("Select All", QKeySequence("Ctrl+A"));
    m_pDeselectAllAction = addAction("Deselect All");
    m_pToggleSelectionAction = addAction("Toggle Selection", QKeySequence("Ctrl+T"));
    m_pSelectAdjacentAction = addAction(":/Icons/expand.ico", "Select Adjacent", none);
    m_pAngleLimitAction = addAction(":/Icons/angle.png", "Angle Limit...", none);
    m_pApplyToChildrenAction = addAction(":/Icons/compare.png", "Apply to children", none);
    // This action gets no slot in connectActions(); it carries its setting as its checked state,
    // which starts off.
    m_pApplyToChildrenAction->setCheckable(true);
    m_pApplyToChildrenAction->setChecked(false);
    // Display.
    m_pVisibilityActionList = {addAction(":/Icons/visible.png", "Show", none),
                               addAction(":/Icons/novisible.ico", "Hide", none)};
    // These seven entries are matched by position with the display table in connectActions(), so
    // both must keep one order. The doubled ampersand shows as a single one, since a lone "&" in
    // an action's text marks the mnemonic letter.
    m_pDisplayTypeActionList = {addAction(":/Icons/display-outline.png", "Outline", none),
                                addAction(":/Icons/display-wire.ico", "Wireframe", none),
                                addAction(":/Icons/display-shade.ico", "Shaded", none),
                                addAction(":/Icons/display-shadewire.ico", "Shaded && Wireframe", none),
                                addAction(":/Icons/contour.png", "Contour", none),
                                addAction(":/Icons/vertex.png", "Nodes", none),
                                addAction(":/Icons/vector.png", "Vector", none)};
    // Here and in the other two-entry lists below, connectActions() picks the actions by fixed
    // index, so swapping two entries would swap what they do.
    m_pGridActionList = {addAction(":/Icons/nodes.png", "Grid On Nodes", none),
                         addAction(":/Icons/cellcenter.png", "Grid On Cell Center", none)};
    m_pNodesActionList = {addAction(":/Icons/linepoints.png", "Show Nodes", none),
                          addAction(":/Icons/line.png", "Hide Nodes", none)};
    // Four different settings share this list: index 1 is the line thickness, the others are
    // colours.
    m_pColorActionList = {addAction("Wireframe Color"), addAction("Line Thickness"), addAction("Shade Color"),
                          addAction("Rainbow Color")};
    m_pHolesActionList = {addAction(":/Icons/holes_show.png", "Show Holes", none),
                          addAction(":/Icons/holes_hide.png", "Hide Holes", none)};
    m_pColoringActionList = {addAction(":/Icons/geometry.png", "Geometry", none),
                             addAction(":/Icons/scalar.png", "Scalar", none)};
    m_pTransparencyActionItem = addAction("Transparency");
    m_pDisplayExtensionAction = addAction(":/Icons/monitor.png", "Display Extension", none);
    // Variables, masks and colormaps.
    m_pBrowseScalarAction = addAction(":/Icons/change.png", "Browse", none);
    // The three Browse actions look alike, with the same text and icon; only their slots differ,
    // for scalar, vector and threshold.
    m_pBrowseVectorAction = addAction(":/Icons/change.png", "Browse", none);
    m_pBrowseThresholdAction = addAction(":/Icons/change.png", "Browse", none);
    m_pToggleMaskAction = addAction(":/Icons/mask.png", "Toggle Masks", none);
    // A click flips the check mark before triggered is emitted, so the handler already finds the
    // new state in the action.
    m_pToggleMaskAction->setCheckable(true);
    m_pLegendAction = addAction(":/Icons/colormap.ico", "Show / Hide Legend", none);
    m_pColormapAction = addAction(":/Icons/colormap.ico", "Colormap", none);
    m_pLocalRangeAction = addAction("Set Selected Item(s) Range");
    m_pGlobalRangeAction = addAction("Set Global Range");
    m_pColormapDialogAction = addAction(":/Icons/colormap.ico", "Colormap Dialog", none);
    m_pVectorDialogAction = addAction(":/Icons/vector.png", "Vector Dialog", none);
    m_pUnifyAction = addAction(":/Icons/unify.png", "Unify", none);

    // Windows and help.
    m_pAnalyzeWindowAction = addAction(":/Icons/analyzewindow.png", "Analyze Window", none);
    // Without a tooltip of its own the action would show one derived from its text.
    m_pAnalyzeWindowAction->setToolTip("Show / Hide Analyze Window");
    m_pAnalyzeWindowAction->setCheckable(true);
    m_pAnalyzeWindowAction->setChecked(false);
    // The factory may return null, so other users of m_pAnalysisWindow need the same check as
    // below.
    m_pAnalysisWindow = MainWindowFactories()->createAnalysisWindow();
    if (m_pAnalysisWindow)
    {
        // Starts hidden, in step with the unchecked action above.
        m_pAnalysisWindow->hide();
        m_pAnalysisWindow->setWindowIcon(QIcon(":/Icons/analyzewindow.png"));
        m_pAnalysisWindow->setWindowTitle("Analyze Window");
    }
    m_pWhatsNewAction = addAction("What is new");
    m_pAboutAction = addAction(":/Icons/Info.png", "About", none);
    m_pDefaultViewAction = addAction("Default View");

    // Comes last, because connectActions() uses the action pointers and indexes the lists filled
    // above.
    connectActions();
}

// Binds the actions to their slots, singly or through tables matched by position. Call it once per
// set of actions: Qt does not merge repeated connections, so after a second call one click would
// run each slot twice.
void CMainWindow::connectActions()
{
    // Takes only slots without parameters. The checked flag of triggered(bool) is dropped, so a
    // slot connected this way must ask the action itself for its state.
    auto on = [this](QAction* action, void (CMainWindow::*slot)()) {
        connect(action, &QAction::triggered, this, slot);
    };
    on(m_pSaveAction, &CMainWindow::SlotSaveSimulation);
    on(m_pSaveAsAction, &CMainWindow::SlotSaveAsSimulation);
    // Selects the overload without parameters, the only form the helper accepts.
    on(m_pOpenAction, QOverload<>::of(&CMainWindow::SlotOpenSimulation));
    // The ten entries share one slot and pass it no argument, so the handler has to find the
    // triggered entry by itself. qAsConst keeps the loop from detaching, that is copying, a shared
    // list.
    for (QAction* action : qAsConst(m_pRecentFileActionList))
        on(action, &CMainWindow::SlotOpenRecentFiles);
    on(m_pClearRecentAction, &CMainWindow::SlotClearRecentFiles);
    on(m_pImportAction, &CMainWindow::SlotImport);
    on(m_pExportAction, &CMainWindow::SlotExport);
    on(m_pPreferencesAction, &CMainWindow::SlotPreferences);
    on(m_pExitAction, &CMainWindow::SlotExit);
    for (QAction* action : qAsConst(m_pImportSimulationRestartList))
        on(action, &CMainWindow::SlotImportSimulationRestart);
    for (QAction* action : qAsConst(m_pImportCompleteRestartList))
        on(action, &CMainWindow::SlotImportCompleteRestart);
    on(m_pExportSimulationRestartAction, &CMainWindow::SlotExportSimulationRestart);
    on(m_pExportCompleteRestartAction, &CMainWindow::SlotExportCompleteRestart);
    on(m_pScreenshotAction, &CMainWindow::SlotExportScreenshot);
    on(m_pUndoAction, &CMainWindow::SlotUndo);
    on(m_pRedoAction, &CMainWindow::SlotRedo);
    on(m_pDuplicateAction, &CMainWindow::SlotDuplicate);
    on(m_pDeleteAction, &CMainWindow::SlotDelete);
    on(m_pTranslateAction, &CMainWindow::SlotTranslate);
    on(m_pRotateAction, &CMainWindow::SlotRotate);
    on(m_pScaleAction, &CMainWindow::SlotScale);
    on(m_pMirrorAction, &CMainWindow::SlotMirror);
    on(m_pResetTransformAction, &CMainWindow::SlotResetTransform);
    on(m_pZoomInAction, &CMainWindow::SlotZoomIn);
    on(m_pZoomOutAction, &CMainWindow::SlotZoomOut);
    on(m_pZoomToFitAction, &CMainWindow::SlotZoomToFit);
    on(m_pZoomToSelectionAction, &CMainWindow::SlotZoomToSelection);
    on(m_pResetViewAction, &CMainWindow::SlotResetView);
    on(m_pTerminalAction, &CMainWindow::SlotTerminalRun);
    // Follows the order of m_pAlignActionList. Entry 6, for example, joins "+90[deg] Rotation" to
    // SlotRotatePlus90Deg.
    const QList<void (CMainWindow::*)()> align = {
        &CMainWindow::SlotAlignXPositive, &CMainWindow::SlotAlignXNegative,  &CMainWindow::SlotAlignYPositive,
        &CMainWindow::SlotAlignYNegative, &CMainWindow::SlotAlignZPositive,  &CMainWindow::SlotAlignZNegative,
        &CMainWindow::SlotRotatePlus90Deg, &CMainWindow::SlotRotateMinus90Deg};
    // The table sets the bound: the action list must have at least as many entries, and a surplus
    // action at its end would stay unconnected.
    for (int i = 0; i < align.size(); ++i)
        on(m_pAlignActionList.at(i), align.at(i));
    // Counts the save actions but also indexes the load actions, which relies on both lists having
    // equal length. All save actions share one slot and all load actions another, neither
    // receiving the camera number.
    for (int i = 0; i < m_pSaveCameraList.size(); ++i)
    {
        on(m_pSaveCameraList.at(i), &CMainWindow::SlotSaveCamera);
        on(m_pLoadCameraList.at(i), &CMainWindow::SlotLoadCamera);
    }
    on(m_pSelectAllAction, &CMainWindow::SlotSelectAll);
    on(m_pDeselectAllAction, &CMainWindow::SlotDeselectAll);
    on(m_pToggleSelectionAction, &CMainWindow::SlotToggleSelection);
    on(m_pSelectAdjacentAction, &CMainWindow::SlotSelectAdjacent);
    on(m_pAngleLimitAction, &CMainWindow::SlotAngleLimit);
    on(m_pVisibilityActionList.at(0), &CMainWindow::SlotShow);
    on(m_pVisibilityActionList.at(1), &CMainWindow::SlotHide);
    // Follows the order of m_pDisplayTypeActionList: index 3 joins the shaded and wireframe entry
    // to SlotShadedWireframeDisplay, index 5 joins "Nodes" to SlotNodeDisplay.
    const QList<void (CMainWindow::*)()> display = {
        &CMainWindow::SlotOutlineDisplay, &CMainWindow::SlotWireframeDisplay,       &CMainWindow::SlotShadedDisplay,
        &CMainWindow::SlotShadedWireframeDisplay, &CMainWindow::SlotContourDisplay, &CMainWindow::SlotNodeDisplay,
        &CMainWindow::SlotVectorDisplay};
    for (int i = 0; i < display.size(); ++i)
        on(m_pDisplayTypeActionList.at(i), display.at(i));
    on(m_pGridActionList.at(0), &CMainWindow::SlotGridOnNode);
    on(m_pGridActionList.at(1), &CMainWindow::SlotGridOnCellCenter);
    on(m_pNodesActionList.at(0), &CMainWindow::SlotShowNodes);
    on(m_pNodesActionList.at(1), &CMainWindow::SlotHideNodes);
    // The fixed indexes follow the order in which the list was filled: wireframe colour, line
    // thickness, shade colour, rainbow colour.
    on(m_pColorActionList.at(0), &CMainWindow::SlotWireframeColor);
    on(m_pColorActionList.at(1), &CMainWindow::SlotLineThickness);
    on(m_pColorActionList.at(2), &CMainWindow::SlotShadedColor);
    on(m_pColorActionList.at(3), &CMainWindow::SlotRainbowColor);
    on(m_pHolesActionList.at(0), &CMainWindow::SlotShowHoles);
    on(m_pHolesActionList.at(1), &CMainWindow::SlotHideHoles);
    on(m_pColoringActionList.at(0), &CMainWindow::SlotGeometryColor);
    on(m_pColoringActionList.at(1), &CMainWindow::SlotScalarColor);
    on(m_pTransparencyActionItem, &CMainWindow::SlotTransparency);
    on(m_pDisplayExtensionAction, &CMainWindow::SlotDisplayExtension);
    on(m_pBrowseScalarAction, &CMainWindow::SlotBrowseScalar);
    on(m_pBrowseVectorAction, &CMainWindow::SlotBrowseVector);
    on(m_pBrowseThresholdAction, &CMainWindow::SlotBrowseThreshold);
    // The action is checkable, yet the slot gets no flag through this helper.
    on(m_pToggleMaskAction, &CMainWindow::SlotToggleMask);
    on(m_pLegendAction, &CMainWindow::SlotToggleColormapLegend);
    on(m_pColormapAction, &CMainWindow::SlotColormap);
    on(m_pLocalRangeAction, &CMainWindow::SlotLocalRange);
    on(m_pGlobalRangeAction, &CMainWindow::SlotGlobalRange);
    on(m_pColormapDialogAction, &CMainWindow::SlotColormapDialog);
    on(m_pVectorDialogAction, &CMainWindow::SlotVectorDialog);
    on(m_pUnifyAction, &CMainWindow::SlotUnify);
    // Connected directly, so that the slot can take the checked flag, which the helper would drop.
    // Calling setChecked() on the action does not emit triggered, so it moves the check mark
    // without running the slot.
    connect(m_pAnalyzeWindowAction, &QAction::triggered, this, &CMainWindow::SlotShowAnalyzeWindow);
    on(m_pWhatsNewAction, &CMainWindow::SlotWhatsNew);
    on(m_pAboutAction, &CMainWindow::SlotAbout);
    on(m_pDefaultViewAction, &CMainWindow::SlotDefaultView);
}

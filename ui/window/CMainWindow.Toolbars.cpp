// The window's drop-down tool buttons, menus and tool bars.

#include "ui/window/CMainWindow.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/ToolBarName.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CSliderWithValue.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

// Builds the window's drop-down buttons, menu bar and tool bars, mostly from actions made before
// it runs. The order of calls matters: initializeToolButtons makes the two simulation buttons,
// initializeMenus reads their icons and texts and creates the Toolbars menu, and
// initializeToolbars then places the buttons and, through createToolBar, adds a show/hide entry to
// that menu for each bar. Menus and bars share the same QAction objects, so a change to an action
// shows in both places. Buttons, labels and fields are listed in m_pWidgetList and widget actions
// in m_pWidgetActionList, from which startExit deletes them.
QToolButton* CMainWindow::addToolButton()
{
    auto* button = new QToolButton;
    // The button has no parent yet, so this list is what lets startExit delete it even if no tool
    // bar takes it over.
    m_pWidgetList.append(button);
    return button;
}

// Needs m_pToolbarsMenu, so initializeMenus must have run before the first bar is made.
QToolBar* CMainWindow::createToolBar(const QString& title, Qt::ToolBarArea area, const QString& toggleText)
{
    QToolBar* bar = QMainWindow::addToolBar(title);
    // saveState and restoreState recognise a bar by its object name. Without one, its saved place
    // and visibility could not be matched to it at the next start.
    bar->setObjectName(toolBarObjectName(title));
    // A window of its own: a bar opened past its overflow button lies over the views'
    // own windows, shown and clicked there, not under them.
    bar->setAttribute(Qt::WA_NativeWindow);
    // The call that made the bar put it in the top area; adding it again with an area moves it
    // there and does not create a second bar.
    QMainWindow::addToolBar(area, bar);
    QAction* toggle = addAction(toggleText);
    toggle->setCheckable(true);
    // The entry and the bar follow each other: ticking the entry shows the bar, and hiding the bar
    // by other means clears the tick. This does not loop, because toggled is emitted just when the
    // checked state really changes.
    connect(toggle, &QAction::toggled, bar, &QToolBar::setVisible);
    connect(bar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
    // A new action is unchecked, so this emits toggled(true) and shows the bar. It has to come
    // after the connections to have that effect.
    toggle->setChecked(true);
    m_pToolbarsMenu->addAction(toggle);
    return bar;
}

// Makes the action the button's default, which gives the button its text, tool tip and enabled
// state and makes a click trigger it. A null button or action changes nothing.
void CMainWindow::SlotInitializeToolButton(QToolButton* button, QAction* action)
{
    if (!button || !action)
        return;
    button->setIcon(action->icon());
    button->setDefaultAction(action);
}

// Connected by addMenuButton to the button's triggered signal, so the entry picked last becomes
// the one a plain click repeats. The button is taken from sender(); called outside a signal, that
// is null and nothing happens.
void CMainWindow::SlotToolButtonClicked(QAction* action)
{
    SlotInitializeToolButton(qobject_cast<QToolButton*>(sender()), action);
}

// Runs twice, first for the new-simulation button and then for the analyze button. Each gets one
// entry per module that supports the task.
void CMainWindow::initializeToolButtons()
{
    for (int analyze = 0; analyze < 2; ++analyze)
    {
        QToolButton* button = addToolButton();
        // A reference, so the appends below fill the member list that initializeMenus later puts
        // into the File menu.
        QList<QAction*>& entries = analyze ? m_pAnalyzeActionList : m_pNewSimulationActionList;
        for (qint64 type = 0; type < ModuleIndexCount; ++type)
        {
            CModuleInterface* module = ModuleManager()->getModule(type);
            // moduleAt counts modules with this same test in the same order, so the two must stay
            // alike. If modules 0 and 2 can analyze and module 1 cannot, the list holds two
            // entries, and position 1 means module 2 in both places.
            if (!module || !(analyze ? module->canAnalyzeSimulation() : module->canStartNewSimulation()))
                continue;
            QAction* entry = addAction(module->getModuleName());
            // Actions added straight to a tool button form its popup, so no QMenu is made here.
            button->addAction(entry);
            entries.append(entry);
            connect(entry, &QAction::triggered, this,
                    analyze ? &CMainWindow::SlotAnalyzeSimulation : &CMainWindow::SlotNewSimulation);
        }
        const QString text = analyze ? "Analyze..." : "New Simulation...";
        button->setText(text);
        button->setToolTip(text);
        button->setIcon(QIcon(analyze ? ":/Icons/analyze.png" : ":/Icons/New.png"));
        // There is no default action to trigger, so a press anywhere on the button opens the list
        // at once.
        button->setPopupMode(QToolButton::InstantPopup);
        (analyze ? m_pAnalyzeButton : m_pNewSimulationButton) = button;
    }
}

// Has to run after initializeToolButtons, whose buttons are dereferenced here, and before
// initializeToolbars. The menus kept in members are filled further or updated by other methods.
void CMainWindow::initializeMenus()
{
    QMenuBar* bar = menuBar();
    // Keeps the menu bar inside the window on platforms that would otherwise move it to a shared
    // bar of the desktop, such as macOS.
    bar->setNativeMenuBar(false);

    QMenu* file = bar->addMenu("File");
    file->addMenu(m_pNewSimulationButton->icon(), m_pNewSimulationButton->text())->addActions(m_pNewSimulationActionList);
    file->addAction(m_pSaveAction);
    file->addAction(m_pSaveAsAction);
    file->addAction(m_pOpenAction);
    // updateRecentFiles later sets the text and visibility of these entries and disables the whole
    // menu when the list of files is empty.
    m_pRecentFilesMenu = file->addMenu("Recent Files");
    m_pRecentFilesMenu->addActions(m_pRecentFileActionList);
    m_pRecentFilesMenu->addSeparator();
    m_pRecentFilesMenu->addAction(m_pClearRecentAction);
    file->addMenu(m_pAnalyzeButton->icon(), m_pAnalyzeButton->text())->addActions(m_pAnalyzeActionList);
    file->addSeparator();
    // Import and Export stay in members because initializeModules appends the modules' own actions
    // to them, after the entries added here.
    m_pImportMenu = file->addMenu(QIcon(":/Icons/Import.png"), "Import");
    QMenu* importRestart = m_pImportMenu->addMenu("Restart");
    importRestart->addActions(m_pImportSimulationRestartList);
    importRestart->addActions(m_pImportCompleteRestartList);
    m_pExportMenu = file->addMenu(QIcon(":/Icons/Export.png"), "Export");
    QMenu* exportRestart = m_pExportMenu->addMenu("Restart");
    exportRestart->addAction(m_pExportSimulationRestartAction);
    exportRestart->addAction(m_pExportCompleteRestartAction);
    m_pExportMenu->addAction(m_pScreenshotAction);
    file->addSeparator();
    file->addAction(m_pPreferencesAction);
    file->addSeparator();
    file->addAction(m_pExitAction);

    QMenu* edit = bar->addMenu("Edit");
    edit->addActions({m_pUndoAction, m_pRedoAction, m_pDuplicateAction, m_pDeleteAction});
    edit->addSeparator();
    m_pTransformMenu = edit->addMenu("Transform");
    m_pTransformMenu->addActions(
        {m_pTranslateAction, m_pRotateAction, m_pScaleAction, m_pMirrorAction, m_pResetTransformAction});

    QMenu* view = bar->addMenu("View");
    view->addMenu("Zoom")->addActions(
        {m_pZoomInAction, m_pZoomOutAction, m_pZoomToFitAction, m_pZoomToSelectionAction, m_pResetViewAction});
    m_pAlignMenu = view->addMenu("Align");
    m_pAlignMenu->addActions(m_pAlignActionList);
    view->addSeparator();
    // Left empty here; each createToolBar call adds its bar's toggle, so the entries appear in the
    // order in which the bars are created.
    m_pToolbarsMenu = view->addMenu("Toolbars");
    view->addSeparator();
    view->addAction(m_pTerminalAction);
    view->addAction(m_pAnalyzeWindowAction);
    view->addAction(m_pDefaultViewAction);

    QMenu* selection = bar->addMenu("Selection");
    // The separator ends the fixed part of the menu. The mask actions of the modules are added
    // below it by initializeModules.
    m_pMaskMenu = selection->addMenu(QIcon(":/Icons/mask.png"), "Mask");
    m_pMaskMenu->addAction(m_pToggleMaskAction);
    m_pMaskMenu->addSeparator();
    selection->addSeparator();
    selection->addActions({m_pSelectAllAction, m_pToggleSelectionAction, m_pDeselectAllAction});
    selection->addSeparator();
    selection->addActions({m_pAngleLimitAction, m_pSelectAdjacentAction});

    m_pDisplayMenu = bar->addMenu("Display");
    m_pDisplayMenu->addActions(m_pVisibilityActionList);
    m_pDisplayMenu->addSeparator();
    m_pDisplayMenu->addActions(m_pDisplayTypeActionList);
    m_pDisplayMenu->addSeparator();
    m_pDisplayMenu->addActions(m_pGridActionList);
    m_pDisplayMenu->addSeparator();
    // Entry 1 is put before entry 0, the same order as on the display tool bar. The list must hold
    // at least two actions, as at() does not accept an index out of range.
    m_pDisplayMenu->addActions({m_pNodesActionList.at(1), m_pNodesActionList.at(0)});
    m_pDisplayMenu->addSeparator();
    m_pDisplayMenu->addActions(m_pColorActionList);
    m_pDisplayMenu->addSeparator();
    m_pDisplayMenu->addActions(m_pHolesActionList);
    m_pDisplayMenu->addSeparator();
    m_pDisplayMenu->addActions(m_pColoringActionList);
    m_pDisplayMenu->addSeparator();
    m_pDisplayMenu->addActions({m_pLocalRangeAction, m_pGlobalRangeAction, m_pColormapDialogAction,
                                m_pVectorDialogAction, m_pUnifyAction});
    m_pDisplayMenu->addSeparator();
    m_pDisplayMenu->addAction(m_pDisplayExtensionAction);
}

// With a default action the button is split: a click triggers the default and the arrow opens the
// menu. With nullptr the whole button opens the menu, and the caller has to set an icon and a tool
// tip, since no action supplies them.
QToolButton* CMainWindow::addMenuButton(const QList<QAction*>& actions, QAction* defaultAction)
{
    QToolButton* button = addToolButton();
    // setMenu does not take ownership, so the button is made the parent and the menu is deleted
    // with it.
    auto* menu = new QMenu(button);
    menu->addActions(actions);
    button->setMenu(menu);
    if (defaultAction)
    {
        SlotInitializeToolButton(button, defaultAction);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        connect(button, &QToolButton::triggered, this, &CMainWindow::SlotToolButtonClicked);
    }
    else
    {
        button->setPopupMode(QToolButton::InstantPopup);
    }
    return button;
}

// Creates the bars one after another, which also sets their initial order within each area;
// restoreState may rearrange them afterwards. Needs the buttons from initializeToolButtons and the
// Toolbars menu from initializeMenus.
void CMainWindow::initializeToolbars()
{
    // Labels, fields and check boxes are made parentless, listed, then given to their tool bar.
    auto label = [this](const QString& text) {
        auto* widget = new QLabel(text);
        m_pWidgetList.append(widget);
        return widget;
    };
    auto field = [this](int width) {
        auto* widget = new QLineEdit;
        widget->setFixedWidth(width);
        m_pWidgetList.append(widget);
        return widget;
    };

    QToolBar* file = createToolBar("File Toolbar", Qt::TopToolBarArea, "File");
    file->addWidget(m_pNewSimulationButton);
    file->addActions({m_pSaveAction, m_pOpenAction});
    file->addWidget(m_pAnalyzeButton);
    file->addActions({m_pImportAction, m_pExportAction});

    QToolBar* edit = createToolBar("Edit Toolbar", Qt::TopToolBarArea, "Edit");
    edit->addActions({m_pUndoAction, m_pRedoAction, m_pDuplicateAction, m_pDeleteAction, m_pTranslateAction,
                      m_pRotateAction, m_pScaleAction, m_pMirrorAction, m_pResetTransformAction});

    QToolBar* zoom = createToolBar("Zoom Toolbar", Qt::RightToolBarArea, "Zoom");
    zoom->addActions(
        {m_pZoomInAction, m_pZoomOutAction, m_pZoomToFitAction, m_pZoomToSelectionAction, m_pResetViewAction});

    QToolBar* align = createToolBar("Align Toolbar", Qt::RightToolBarArea, "Align");
    align->addActions(m_pAlignActionList);
    // One button per camera slot, pairing the save and load actions of the same index, so the load
    // list must be at least as long as the save list. Slot n = 0 is shown as camera 1 and uses
    // camera1.ico.
    for (int n = 0; n < m_pSaveCameraList.size(); ++n)
    {
        QToolButton* camera = addMenuButton({m_pSaveCameraList.at(n), m_pLoadCameraList.at(n)}, nullptr);
        camera->setToolTip(QString("Save / Load Camera %1 Position").arg(n + 1));
        camera->setIcon(QIcon(QString(":/Icons/camera%1.ico").arg(n + 1)));
        // Loading starts disabled, so the menu cannot recall a position until other code enables
        // the entry.
        m_pLoadCameraList.at(n)->setEnabled(false);
        align->addWidget(camera);
    }

    QToolBar* display = createToolBar("Display Toolbar", Qt::TopToolBarArea, "Display");
    display->addAction(m_pApplyToChildrenAction);
    // The first action of the list becomes the initial default, so the list must not be empty. The
    // same holds for the other buttons built with at(0).
    display->addWidget(addMenuButton(m_pVisibilityActionList, m_pVisibilityActionList.at(0)));
    display->addWidget(addMenuButton(m_pDisplayTypeActionList, m_pDisplayTypeActionList.at(0)));
    // The transparency button: its menu shows only the slider.
    m_pTransparencyButton = addToolButton();
    m_pTransparencySlider = new CSliderWithValue(Qt::Horizontal, m_pTransparencyButton);
    // Range and value are set before the slider is connected, so SlotAlphaChanged does not run
    // while the bar is being built.
    m_pTransparencySlider->setRange(0, 100);
    m_pTransparencySlider->setValue(0);
    m_pTransparencyAction = new QWidgetAction(nullptr);
    m_pTransparencyAction->setDefaultWidget(m_pTransparencySlider);
    // The action has no parent and is therefore listed for startExit. It owns the slider from
    // setDefaultWidget on.
    m_pWidgetActionList.append(m_pTransparencyAction);
    auto* transparencyMenu = new QMenu(m_pTransparencyButton);
    transparencyMenu->addAction(m_pTransparencyAction);
    m_pTransparencyButton->setMenu(transparencyMenu);
    m_pTransparencyButton->setDefaultAction(m_pTransparencyActionItem);
    m_pTransparencyButton->setIcon(QIcon(":/Icons/transparent.png"));
    m_pTransparencyButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_pTransparencyButton->addAction(m_pTransparencyActionItem);
    m_pTransparencyActionItem->setVisible(false);
    connect(m_pTransparencySlider, &QSlider::valueChanged, this, &CMainWindow::SlotAlphaChanged);
    // A click runs the same slot as moving the slider, so it takes effect even when the slider
    // value has not changed.
    connect(m_pTransparencyButton, &QToolButton::clicked, this, &CMainWindow::SlotAlphaChanged);
    // Placed after the display-mode button where it is built; otherwise the slider would be unreachable.
    display->addWidget(m_pTransparencyButton);
    display->addWidget(addMenuButton({m_pNodesActionList.at(1), m_pNodesActionList.at(0)}, m_pNodesActionList.at(1)));
    QToolButton* color = addMenuButton(m_pColorActionList, nullptr);
    color->setIcon(QIcon(":/Icons/color.png"));
    color->setToolTip("Set Color");
    color->setStatusTip("Set color of selected item(s)");
    display->addWidget(color);
    display->addWidget(addMenuButton(m_pGridActionList, m_pGridActionList.at(0)));

    QToolBar* analyze = createToolBar("Analyze Toolbar", Qt::TopToolBarArea, "Analyze");
    analyze->addWidget(label("Scalar: "));
    analyze->addAction(m_pBrowseScalarAction);
    m_pScalarField = field(100);
    m_pScalarField->setObjectName("m_pScalarField");
    analyze->addWidget(m_pScalarField);
    // editingFinished comes with Enter or when the field loses focus, not with every key, so a
    // half-typed name is not handed on while the user is typing.
    connect(m_pScalarField, &QLineEdit::editingFinished, this, &CMainWindow::SlotOnScalarFunctionEntered);
    analyze->addWidget(label(" Vector: "));
    analyze->addAction(m_pBrowseVectorAction);
    m_pVectorField = field(100);
    m_pVectorField->setObjectName("m_pVectorField");
    analyze->addWidget(m_pVectorField);
    connect(m_pVectorField, &QLineEdit::editingFinished, this, &CMainWindow::SlotOnVectorFunctionEntered);
    analyze->addWidget(addMenuButton(m_pHolesActionList, m_pHolesActionList.at(0)));
    analyze->addWidget(addMenuButton(m_pColoringActionList, m_pColoringActionList.at(0)));
    analyze->addActions({m_pColormapAction, m_pVectorDialogAction, m_pUnifyAction, m_pAnalyzeWindowAction});
    m_pBindLocalCheckBox = new QCheckBox("Bind To Local");
    m_pBindLocalCheckBox->setIcon(QIcon(":/Icons/pin.png"));
    m_pBindLocalCheckBox->setTristate(true);
    m_pBindLocalCheckBox->setCheckState(Qt::Unchecked);
    m_pBindLocalAction = new QWidgetAction(nullptr);
    m_pBindLocalAction->setText("Bind To Local");
    m_pBindLocalAction->setIcon(QIcon(":/Icons/pin.png"));
    m_pBindLocalAction->setDefaultWidget(m_pBindLocalCheckBox);
    // The check box is missing from m_pWidgetList because the widget action owns it as its default
    // widget; listing the action covers both.
    m_pWidgetActionList.append(m_pBindLocalAction);
    // clicked is emitted for the user's clicks and not for setCheckState, so code can change the
    // state without running the slot.
    connect(m_pBindLocalCheckBox, &QCheckBox::clicked, this, &CMainWindow::SlotBindLocalRange);

    // Kept in a member because initializeModules adds the modules' mask actions behind the
    // separator, matching the Mask menu.
    m_pMaskToolBar = createToolBar("Mask Toolbar", Qt::TopToolBarArea, "Mask");
    m_pMaskToolBar->addAction(m_pToggleMaskAction);
    m_pMaskToolBar->addSeparator();

    QToolBar* threshold = createToolBar("Threshold Toolbar", Qt::TopToolBarArea, "Threshold");
    threshold->layout()->setSpacing(5);
    m_pThresholdCheckBox = new QCheckBox;
    m_pThresholdCheckBox->setObjectName("m_pThresholdCheckBox");
    m_pThresholdCheckBox->setTristate(true);
    m_pWidgetList.append(m_pThresholdCheckBox);
    threshold->addWidget(m_pThresholdCheckBox);
    connect(m_pThresholdCheckBox, &QCheckBox::clicked, this, &CMainWindow::SlotThresholdEnable);
    QLabel* picture = label(QString());
    picture->setPixmap(QPixmap(":/Icons/threshold.png"));
    // Scales the picture to the fixed 20 by 20 size, whatever the size of the image itself.
    picture->setScaledContents(true);
    picture->setFixedSize(20, 20);
    threshold->addWidget(picture);
    threshold->addWidget(label("Threshold: "));
    m_pThresholdVariableField = field(100);
    m_pThresholdVariableField->setObjectName("m_pThresholdVariableField");
    // The user cannot type here; the text can be changed from code alone.
    m_pThresholdVariableField->setReadOnly(true);
    threshold->addWidget(m_pThresholdVariableField);
    threshold->addAction(m_pBrowseThresholdAction);
    threshold->addWidget(label("Min "));
    m_pMinThresholdField = field(70);
    m_pMinThresholdField->setObjectName("m_pMinThresholdField");
    threshold->addWidget(m_pMinThresholdField);
    connect(m_pMinThresholdField, &QLineEdit::editingFinished, this, &CMainWindow::SlotMinThresholdEditingFinished);
    // Made without a parent and not listed: addWidget hands it to the tool bar, which deletes it.
    m_pThresholdSlider = new CRangeSlider(nullptr);
    m_pThresholdSlider->setObjectName("m_pThresholdSlider");
    m_pThresholdSlider->setOrientation(Qt::Horizontal);
    m_pThresholdSlider->setMinimumWidth(300);
    m_pThresholdSlider->setIsFlip(false);
    m_pThresholdSlider->m_bFixedRange = true;
    threshold->addWidget(m_pThresholdSlider);
    // Each bound can be changed in two ways, by a slider handle or by typing in its field, and
    // each way has its own slot.
    connect(m_pThresholdSlider, &CRangeSlider::MinValueChanged, this, &CMainWindow::SlotMinThresholdChanged);
    connect(m_pThresholdSlider, &CRangeSlider::MaxValueChanged, this, &CMainWindow::SlotMaxThresholdChanged);
    threshold->addWidget(label("Max "));
    m_pMaxThresholdField = field(70);
    m_pMaxThresholdField->setObjectName("m_pMaxThresholdField");
    threshold->addWidget(m_pMaxThresholdField);
    connect(m_pMaxThresholdField, &QLineEdit::editingFinished, this, &CMainWindow::SlotMaxThresholdEditingFinished);
}

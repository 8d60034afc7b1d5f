/*
 * Supplies a module's default behaviour and keeps track of the window parts it makes. The defaults
 * decline: the can and enable queries answer false and the start calls that give an id answer -1,
 * so a module overrides just the operations it supports. The add factories record what they make
 * in the created lists, and addToolbar and addMenu also fill the lists the getters return.
 * hideWidgets works through these lists, and the destructor disposes of what no window has taken.
 */
#include "framework/CModuleInterface.h"
#include "framework/ToolBarName.h"

#include "core/CByteReader.h"

#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"

#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

CModuleInterface::CModuleInterface(ModuleType_e type, const QString& name) : m_eModuleType(type), m_sModuleName(name)
{
}

CModuleInterface::~CModuleInterface()
{
    // Tool bars, buttons and menus a window took are the window's; the rest and the actions are the module's.
    // Widgets cannot outlive the application object; at exit the process takes them.
    const QVector<QPointer<QWidget>> widgets = m_pCreatedWidgetList;
    m_pCreatedWidgetList.clear();
    for (const QPointer<QWidget>& widget : widgets)
    {
        // A tool button put into a tool bar has that bar as parent, so it is skipped here and goes
        // with the bar; if the bar went first, the QPointer already reads null.
        if (widget && !widget->parent() && QCoreApplication::instance())
            delete widget.data();
    }
    const QVector<QPointer<QAction>> actions = m_pCreatedActionList;
    for (const QPointer<QAction>& action : actions)
    {
        // deleteLater keeps the action alive until control is back in the event loop, so a module
        // may go while one of its actions is still emitting a signal.
        if (action)
            action->deleteLater();
    }
}

void CModuleInterface::initializeData()
{
}

ModuleType_e CModuleInterface::getModuleType() const
{
    return m_eModuleType;
}

QString CModuleInterface::getModuleName() const
{
    return m_sModuleName;
}

void CModuleInterface::hideWidgets()
{
    // A menu bar shows a menu through its menuAction; hiding the QMenu itself would close an open
    // popup but leave the entry.
    for (QMenu* menu : qAsConst(m_pMenuList))
        menu->menuAction()->setVisible(false);
    // Hiding a bar that was showing emits visibilityChanged, which also unchecks its toggle action
    // through the connection made in addToolbar.
    for (QToolBar* bar : qAsConst(m_pToolBarList))
        bar->setVisible(false);
    for (QAction* action : qAsConst(m_pToolBarActionList))
        action->setVisible(false);
    for (QDockWidget* dock : qAsConst(m_pDockWidgetList))
        dock->hide();
    for (QAction* action : qAsConst(m_pImportActionList))
        action->setVisible(false);
    for (QAction* action : qAsConst(m_pExportActionList))
        action->setVisible(false);
    for (const QPointer<QAction>& action : qAsConst(m_pCreatedActionList))
    {
        if (action)
            action->setVisible(false);
    }
}

void CModuleInterface::setBatchMode()
{
}

bool CModuleInterface::hasPreferencesWidget() const
{
    return false;
}

QWidget* CModuleInterface::getPreferencesWidget(CPreferences*) const
{
    return nullptr;
}

bool CModuleInterface::getIsPreferencesWidgetValid(QWidget*) const
{
    return true;
}

void CModuleInterface::applyPreferencesWidget(CPreferences*, QWidget*)
{
}

// A nonzero exit code, so a module without a command line mode reports failure to the shell.
int CModuleInterface::startWithArguments(QApplication&, int, char**)
{
    return 1;
}

bool CModuleInterface::canStartNewSimulation() const
{
    return false;
}

qint64 CModuleInterface::startNewSimulation() const
{
    return -1;
}

bool CModuleInterface::enableSaveSimulation(qint64) const
{
    return false;
}

bool CModuleInterface::enableSaveAsSimulation(qint64) const
{
    return false;
}

bool CModuleInterface::startSaveSimulation(const QString&, qint64) const
{
    return false;
}

bool CModuleInterface::canOpenSimulation() const
{
    return false;
}

qint64 CModuleInterface::startOpenSimulation(const QString&, qint64) const
{
    return -1;
}

bool CModuleInterface::canAnalyzeSimulation() const
{
    return false;
}

qint64 CModuleInterface::startAnalyzeSimulation(const QString&, qint64) const
{
    return -1;
}

qint64 CModuleInterface::startLoadSimulation(const QByteArray&, qint64, QString*) const
{
    return -1;
}

// A module that overrides startLoadSimulation has to override this as well, or it goes on giving a
// reason against loading.
QString CModuleInterface::whyCannotLoadSimulation(const QByteArray&) const
{
    return QStringLiteral("its module does not open it again");
}

QString CModuleInterface::getIdentificationName(const QByteArray& identification) const
{
    CByteReader reader(identification);
    qint64 type = -1;
    QString fileName;
    QString directory;
    // The reads must keep this order, as each one moves the reader on; the type is read just to
    // get past it. Bytes that end early give an empty name.
    if (!reader.read(type) || !reader.read(fileName) || !reader.read(directory))
        return QString();
    return fileName.isEmpty() ? directory : fileName;
}

bool CModuleInterface::canRefreshSimulation(qint64) const
{
    return false;
}

bool CModuleInterface::startRefreshSimulation(qint64) const
{
    return false;
}

QVector<QMenu*> CModuleInterface::getMenuList() const
{
    return m_pMenuList;
}

QVector<QToolBar*> CModuleInterface::getToolBarList() const
{
    return m_pToolBarList;
}

QVector<QAction*> CModuleInterface::getToolBarActionList() const
{
    return m_pToolBarActionList;
}

QVector<Qt::ToolBarArea> CModuleInterface::getToolBarAreaList() const
{
    return m_eToolBarAreaList;
}

QVector<QDockWidget*> CModuleInterface::getDockWidgetList() const
{
    return m_pDockWidgetList;
}

QVector<QAction*> CModuleInterface::getActionList() const
{
    QVector<QAction*> actions;
    for (const QPointer<QAction>& action : m_pCreatedActionList)
    {
        if (action)
            actions.append(action);
    }
    return actions;
}

QVector<QAction*> CModuleInterface::getImportActionList() const
{
    return m_pImportActionList;
}

QVector<QAction*> CModuleInterface::getExportActionList() const
{
    return m_pExportActionList;
}

// Subtracting one and masking clears the lowest set bit, so anything left means several bits: 12 &
// 11 is 8, giving -1, while 8 & 7 is 0 and passes.
qint64 CModuleInterface::getMaskIndex(qint64 mask) const
{
    // A view mask is one bit; positive single bits reach at most bit 62.
    if (mask <= 0 || (mask & (mask - 1)) != 0)
        return -1;
    qint64 index = 0;
    // Ends for certain because exactly one bit is set: for 8 the shifts give 1, 2, 4, 8 and the
    // index is 3.
    while ((qint64(1) << index) != mask)
        ++index;
    return index;
}

void CModuleInterface::refreshView(qint64 viewId)
{
    WidgetManager()->refreshView(viewId, false, true);
}

qint64 CModuleInterface::getActiveViewId() const
{
    return WidgetManager()->getActiveViewId();
}

qint64 CModuleInterface::getActiveSimulationId()
{
    return WidgetManager()->getActiveSimulationId();
}

ISimulation* CModuleInterface::getActiveSimulation()
{
    // Asks the virtual getActiveSimulationId, so a module that overrides it also changes which
    // simulation comes back here.
    return SimulationManager()->getSimulation(getActiveSimulationId());
}

QAction* CModuleInterface::addAction(const QString& iconPath, const QString& text, const QString& toolTip)
{
    QAction* action = new QAction(iconPath.isEmpty() ? QIcon() : QIcon(iconPath), text,
                                  WidgetManager()->getWidget(WidgetMainWindow));
    action->setToolTip(toolTip.isEmpty() ? text : toolTip);
    // This entry is what lets hideWidgets, getActionList and the destructor reach the action.
    m_pCreatedActionList.append(action);
    return action;
}

QAction* CModuleInterface::addAction(const QString& text)
{
    return addAction(QString(), text, QString());
}

QToolButton* CModuleInterface::addToolButton()
{
    QToolButton* button = new QToolButton();
    m_pCreatedWidgetList.append(button);
    return button;
}

QToolBar* CModuleInterface::addToolbar(const QString& title, Qt::ToolBarArea area, const QString& actionText)
{
    QToolBar* bar = new QToolBar(title);
    bar->setObjectName(toolBarObjectName(title));
    QAction* action = addAction(actionText);
    action->setCheckable(true);
    // Checked before the connections exist; afterwards, the toggled signal would call
    // setVisible(true) on a bar without parent and pop it up as a window of its own.
    action->setChecked(true);
    QObject::connect(action, &QAction::toggled, bar, &QToolBar::setVisible);
    // The two connections do not chase each other, since setChecked emits toggled only when the
    // state really changes.
    QObject::connect(bar, &QToolBar::visibilityChanged, action, &QAction::setChecked);
    m_pCreatedWidgetList.append(bar);
    // These three lists grow together, so one index gives a bar, its toggle and its area; append
    // to all or none.
    m_pToolBarList.append(bar);
    m_pToolBarActionList.append(action);
    m_eToolBarAreaList.append(area);
    return bar;
}

QMenu* CModuleInterface::addMenu(const QString& title)
{
    QMenu* menu = new QMenu(title);
    m_pMenuList.append(menu);
    // QMenuBar::addMenu does not take ownership of a menu, so one that is merely placed in a menu
    // bar keeps no parent and is deleted by the destructor.
    m_pCreatedWidgetList.append(menu);
    return menu;
}

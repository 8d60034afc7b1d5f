/*
 * Registers the module under its type and name and answers the window's questions about actions,
 * masks, names and icons with empty values. The widget, action and popup hooks leave their
 * arguments untouched, so the module adds nothing to the window through them.
 */
#include "modules/dravo/CDravoModule.h"

#include <QIcon>

CDravoModule::CDravoModule() : QObject(nullptr), CModuleInterface(ModuleTypeDravo, QStringLiteral("Dravo"))
{
}

CDravoModule::~CDravoModule() = default;

void CDravoModule::showWidgets(qint64)
{
}

void CDravoModule::refreshActions(qint64, qint64)
{
}

void CDravoModule::getPopupMenu(QMenu&, qint64)
{
}

QVector<QAction*> CDravoModule::getMaskActionList() const
{
    return {};
}

QVector<QAction*> CDravoModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CDravoModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CDravoModule::getMaskName(qint64) const
{
    return QString();
}

QString CDravoModule::getItemTypeName(qint64) const
{
    return QString();
}

QIcon CDravoModule::getMaskIcon(qint64) const
{
    return QIcon();
}

qint64 CDravoModule::getMask(qint64) const
{
    return 0;
}

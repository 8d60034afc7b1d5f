#pragma once

#include "framework/CModuleInterface.h"

#include <QIcon>
#include <QObject>
#include <QStringList>

// Test double of a solver module: a QObject first and a module interface
// second, like the real modules; records initialisation and deletion.
class CTestModule : public QObject, public CModuleInterface
{
public:
    CTestModule(ModuleType_e type, const QString& name, QStringList* log = nullptr)
        : CModuleInterface(type, name), m_pLog(log)
    {
    }
    ~CTestModule() override
    {
        if (m_pLog)
            m_pLog->append("deleted " + getModuleName());
    }

    void initializeData() override
    {
        if (m_pLog)
            m_pLog->append("initialized " + getModuleName());
    }
    void showWidgets(qint64) override {}
    void refreshActions(qint64, qint64) override {}
    void getPopupMenu(QMenu&, qint64) override {}
    QVector<QAction*> getMaskActionList() const override { return {}; }
    QVector<QAction*> getMaskVisibleActionList(qint64) const override { return {}; }
    QVector<qint64> getCategoryMaskList(qint64) const override { return {}; }
    QString getMaskName(qint64) const override { return QString(); }
    QString getItemTypeName(qint64) const override { return QString(); }
    QIcon getMaskIcon(qint64) const override { return QIcon(); }
    qint64 getMask(qint64) const override { return m_nMask; }

    // Lets tests fill the lists a real module fills in initializeData.
    void addDock(QDockWidget* dock) { m_pDockWidgetList.append(dock); }
    void addImportAction(QAction* action) { m_pImportActionList.append(action); }
    void addExportAction(QAction* action) { m_pExportActionList.append(action); }

    qint64 m_nMask = 0;

private:
    QStringList* m_pLog;
};

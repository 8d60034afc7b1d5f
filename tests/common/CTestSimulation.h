#pragma once

#include "core/CTransform.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

#include <QMap>
#include <QStringList>
#include <QVector>

// An item for tests: its item data is the string "Data", its entity
// identification the string "Entity" when one is set, its complete
// identification the string "Complete"; it records flips, transforms and the
// changes its dependencies report.
class CTestItem : public CItem
{
public:
    QByteArray getCompleteIdentification() override { return getParameterString("Complete", QString()).toUtf8(); }
    QByteArray getItemData() const override { return getParameterString("Data", QString()).toUtf8(); }
    bool copyItemData(CItem* source) override
    {
        setParameter("Data", source->getParameterString("Data", QString()), QString());
        return true;
    }
    QByteArray getEntityIdentification() override
    {
        const QString entity = getParameterString("Entity", QString());
        return entity.isEmpty() ? CItem::getEntityIdentification() : entity.toUtf8();
    }
    void flipDirection(int direction) override { m_nFlips.append(direction); }
    void transformItem(const CTransform& transform, bool append) override
    {
        ++m_nTransforms;
        CItem::transformItem(transform, append);
    }
    void depandedChanged(qint64 itemId, DependChange_e change) override
    {
        m_Changes.append(QString("%1:%2").arg(itemId).arg(int(change)));
    }
    QByteArray saveDispToByteArray(qint64 viewId) const override { return m_Display.value(viewId); }
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double) override
    {
        m_Display.insert(viewId, bytes);
        return true;
    }

    QVector<int> m_nFlips;
    int m_nTransforms = 0;
    QStringList m_Changes;
    QMap<qint64, QByteArray> m_Display;
};

// A simulation for tests: item types 0 to 9 are test items (others are
// refused), the display state of each view is a byte array the test sets.
class CTestSimulation : public ISimulation
{
public:
    explicit CTestSimulation(qint64 moduleType = 0) : ISimulation(moduleType) {}

    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override
    {
        if (type < 0 || type > 9)
            return -1;
        auto* item = new CTestItem;
        item->setItemType(type);
        item->setItemKind(kind);
        ++m_nCreated;
        return registerCreatedItem(item, withSelectables, position, id, innerId);
    }
    // Adds a test item of a type at the end; gives it.
    CTestItem* add(qint64 type = 0, qint64 id = -1, qint64 innerId = 0)
    {
        const qint64 newId = createItem(type, 0, false, -1, id, innerId);
        return static_cast<CTestItem*>(getItem(newId, innerId));
    }

    QByteArray saveDispToByteArray(qint64 viewId) const override { return m_Display.value(viewId); }
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double) override
    {
        m_Display.insert(viewId, bytes);
        return !m_bFailDisplayLoad;
    }
    void backupDisplayToFile(qint64 viewId) const override { m_nBackups.append(viewId); }
    bool restoreDisplayFromFile(qint64) override { return true; }
    QString startClosingSimulation() const override { return m_sClosingQuestion; }
    // The identification set, when one is; else the simulation's own.
    bool isMatchIdentification(const QByteArray& bytes) const override
    {
        return m_baIdentification.isEmpty() ? ISimulation::isMatchIdentification(bytes) : bytes == m_baIdentification;
    }
    void selectAdjacent(qint64) override {}
    void editSelected(qint64) override {}
    void deleteSelected(qint64) override {}
    void duplicateSelected(qint64) override {}
    void transformSelected(const QVector<ISelectable*>&, const CTransform&, bool) override {}
    bool canEditSelected(qint64) override { return false; }
    bool canDeleteSelected(qint64) override { return false; }
    bool canDuplicateSelected(qint64) override { return false; }
    bool canTransformSelected(qint64) override { return false; }

    // The items in list order as "id:inner".
    QStringList itemKeys() const
    {
        QStringList keys;
        for (const CItem* item : m_pItemList)
            keys.append(QString("%1:%2").arg(item->getId()).arg(item->getInnerId()));
        return keys;
    }

    QMap<qint64, QByteArray> m_Display;
    mutable QVector<qint64> m_nBackups;
    QString m_sClosingQuestion;
    QByteArray m_baIdentification;
    bool m_bFailDisplayLoad = false;
    int m_nCreated = 0;
};

// Registers a test simulation in a view for the duration of a test.
struct SRegisteredSimulation
{
    explicit SRegisteredSimulation(qint64 viewId = 1) : simulation(new CTestSimulation)
    {
        id = SimulationManager()->addSimulation(simulation, viewId);
    }
    CTestSimulation* operator->() const { return simulation; }

    CTestSimulation* simulation;
    qint64 id = -1;
};

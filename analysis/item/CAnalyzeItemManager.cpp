#include "analysis/item/CAnalyzeItemManager.h"

#include "analysis/item/CAnalyzeItem.h"

CAnalyzeItemManager::CAnalyzeItemManager() = default;

CAnalyzeItemManager::~CAnalyzeItemManager() = default;

void CAnalyzeItemManager::addItem(CAnalyzeItem* item, qint64 id)
{
    if (!item || m_pItemList.contains(item))
        return;
    if (id == -1)
        id = getNewId();
    m_pItemList.append(item);
    item->setId(id);
    emit SignalAnalyzeItemCreated(id);
    connectItem(item, true);
}

qint64 CAnalyzeItemManager::getNewId() const
{
    qint64 largest = 0;
    for (const CAnalyzeItem* item : m_pItemList)
        largest = qMax(largest, item->getId());
    return largest + 1;
}

void CAnalyzeItemManager::removeItem(qint64 id)
{
    const qint64 index = getAnalyzeItemIndex(id);
    if (index < 0)
        return;
    CAnalyzeItem* item = m_pItemList.at(int(index));
    connectItem(item, false);
    m_pItemList.remove(int(index));
    emit SignalAnalyzeItemDeleted(id);
    item->deleteLater();
}

void CAnalyzeItemManager::clearItems()
{
    const QVector<CAnalyzeItem*> list = m_pItemList;
    for (CAnalyzeItem* item : list)
        removeItem(item->getId());
}

CAnalyzeItem* CAnalyzeItemManager::getAnalyzeItem(qint64 id) const
{
    const qint64 index = getAnalyzeItemIndex(id);
    return index < 0 ? nullptr : m_pItemList.at(int(index));
}

qint64 CAnalyzeItemManager::getAnalyzeItemIndex(qint64 id) const
{
    if (id == -1)
        return -1;
    for (int i = m_pItemList.size() - 1; i >= 0; --i)
        if (m_pItemList.at(i)->getId() == id)
            return i;
    return -1;
}

qint64 CAnalyzeItemManager::getAnalyzeItemId(qint64 index) const
{
    return index >= 0 && index < m_pItemList.size() ? m_pItemList.at(int(index))->getId() : -1;
}

QVector<qint64> CAnalyzeItemManager::getAnalyzeItemIdList(AnalyzeItem_e kind) const
{
    QVector<qint64> list;
    for (const CAnalyzeItem* item : m_pItemList)
        if (kind == AnalyzeItem_Any || item->getItemType() == kind)
            list.append(item->getId());
    return list;
}

CAnalyzeItem* CAnalyzeItemManager::searchAnalyzeItem(const QByteArray& identification) const
{
    for (CAnalyzeItem* item : m_pItemList)
        if (item->isMatchIdentification(identification))
            return item;
    return nullptr;
}

void CAnalyzeItemManager::connectItem(CAnalyzeItem* item, bool connect)
{
    if (!connect)
    {
        disconnect(item, nullptr, this, nullptr);
        return;
    }
    QObject::connect(item, &CAnalyzeItem::SignalDataSourcePropertyParameterChanged, this,
                     &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged);
}

CAnalyzeItemManager* AnalyzeItemManager()
{
    static CAnalyzeItemManager manager;
    return &manager;
}

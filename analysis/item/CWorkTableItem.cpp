#include "analysis/item/CWorkTableItem.h"

#include "analysis/item/CAnalyzeItemManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"

CWorkTableItem::CWorkTableItem(qint64 linkedItemId) : CTableItem(false), m_nLinkedItemId(linkedItemId)
{
    m_nItemType = AnalyzeItem_WorkTable;
    AnalyzeItemManager()->addItem(this, -1);
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this,
            &CWorkTableItem::SlotAnalyzeItemDeleted);
    if (const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(linkedItemId))
        setName(linked->getName());
}

CWorkTableItem::~CWorkTableItem() = default;

QByteArray CWorkTableItem::saveIdentification() const
{
    const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(m_nLinkedItemId);
    CByteWriter writer;
    writer << qint64(AnalyzeItem_WorkTable) << (linked ? linked->getIdentificationNumber() : qint64(-1));
    return writer.bytes();
}

bool CWorkTableItem::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 kind = -1;
    qint64 number = -1;
    if (!reader.read(kind) || kind != qint64(AnalyzeItem_WorkTable) || !reader.read(number))
        return false;
    const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(m_nLinkedItemId);
    return linked && linked->getIdentificationNumber() == number;
}

void CWorkTableItem::SlotAnalyzeItemDeleted(qint64 itemId)
{
    if (itemId != -1 && itemId == m_nLinkedItemId && AnalyzeItemManager()->getAnalyzeItem(m_nId))
        AnalyzeItemManager()->removeItem(m_nId);
}

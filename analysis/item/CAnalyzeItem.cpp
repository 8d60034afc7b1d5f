#include "analysis/item/CAnalyzeItem.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <QColor>
#include <QRandomGenerator>

CAnalyzeItem::CAnalyzeItem() : m_nIdentificationNumber(QRandomGenerator::global()->bounded(2147483647)) {}

CAnalyzeItem::~CAnalyzeItem() = default;

void CAnalyzeItem::setId(qint64 id)
{
    m_nId = id;
    for (const auto& source : m_DataSourceList)
        source->setAnalyzeItemId(id);
}

QByteArray CAnalyzeItem::saveIdentification() const
{
    CByteWriter writer;
    writer << qint64(m_nItemType) << m_nIdentificationNumber;
    return writer.bytes();
}

bool CAnalyzeItem::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 kind = -1;
    if (!reader.read(kind) || kind != qint64(m_nItemType))
        return false;
    qint64 number = -1;
    return reader.read(number) && number == m_nIdentificationNumber;
}

qint64 CAnalyzeItem::getDataSourceIndex(const CDataSource* source) const
{
    for (size_t i = 0; i < m_DataSourceList.size(); ++i)
        if (m_DataSourceList.at(i).get() == source)
            return qint64(i);
    return -1;
}

bool CAnalyzeItem::getIsLinkedToDataFilter(qint64 filterId) const
{
    for (const auto& source : m_DataSourceList)
        if (source->getDataFilterId() == filterId)
            return true;
    return false;
}

void CAnalyzeItem::modifyDataSourceProperty(qint64 sourceIndex, QString name)
{
    Q_UNUSED(sourceIndex);
    Q_UNUSED(name);
}

void CAnalyzeItem::dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString key)
{
    if (!source)
        return;
    if (key == "Value" && (name == "Color" || name == "IsVisible"))
    {
        CDataFilter* filter = DataFilterManager()->getDataFilter(source->getDataFilterId());
        if (filter && filter->has3DDisplay())
        {
            if (name == "Color")
                filter->setPropertyValue("Color", source->getPropertyValueColor("Color", QColor(Qt::black)).name());
            else
                filter->setPropertyValue("IsVisible", source->getPropertyValueBool("IsVisible", true));
        }
    }
    const qint64 index = getDataSourceIndex(source);
    if (index != -1)
        emit SignalDataSourcePropertyParameterChanged(m_nId, index, name, key);
}

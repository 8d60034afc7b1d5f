#include "view/CAnnotationColormap.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

CAnnotationColormap::CAnnotationColormap() = default;

CAnnotationColormap& CAnnotationColormap::operator=(const CAnnotationColormap& other)
{
    CAnnotation::operator=(other);
    m_nDrawableId = other.m_nDrawableId;
    m_FrameRect = other.m_FrameRect;
    m_ColorbarRect = other.m_ColorbarRect;
    m_TitleRect = other.m_TitleRect;
    m_SubTitleRect = other.m_SubTitleRect;
    m_LabelRectList = other.m_LabelRectList;
    m_bTitleVisible = other.m_bTitleVisible;
    m_sTitle = other.m_sTitle;
    m_TitleFont = other.m_TitleFont;
    m_TitleColor = other.m_TitleColor;
    m_bSubTitleVisible = other.m_bSubTitleVisible;
    m_sSubTitle = other.m_sSubTitle;
    m_SubTitleFont = other.m_SubTitleFont;
    m_SubTitleColor = other.m_SubTitleColor;
    m_bLabelVisible = other.m_bLabelVisible;
    m_nLabelCount = other.m_nLabelCount;
    m_LabelFont = other.m_LabelFont;
    m_LabelColor = other.m_LabelColor;
    m_nNumericalFormat = other.m_nNumericalFormat;
    m_nFloatingPoint = other.m_nFloatingPoint;
    m_ColorbarSize = other.m_ColorbarSize;
    return *this;
}

void CAnnotationColormap::DrawableId(qint64 drawableId)
{
    m_nDrawableId = drawableId;
    m_bUpdateSize = true;
}

QByteArray CAnnotationColormap::saveToByteArray() const
{
    CByteWriter writer;
    writer << CAnnotation::saveToByteArray() << m_nDrawableId << m_FrameRect << m_ColorbarRect << m_TitleRect
           << m_SubTitleRect << qint32(m_LabelRectList.size());
    for (const QRect& rect : m_LabelRectList)
        writer << rect;
    writer << m_bTitleVisible << m_sTitle << m_TitleFont << m_TitleColor << m_bSubTitleVisible << m_sSubTitle
           << m_SubTitleFont << m_SubTitleColor << m_bLabelVisible << m_nLabelCount << m_LabelFont << m_LabelColor
           << qint64(quint32(m_nNumericalFormat)) << m_nFloatingPoint << m_ColorbarSize;
    return writer.bytes();
}

bool CAnnotationColormap::loadFromByteArray(const QByteArray& bytes, double version)
{
    Q_UNUSED(version);
    CByteReader reader(bytes);
    CAnnotationColormap read;
    QByteArray base;
    qint32 labelCount = 0;
    if (!reader.read(base) || !read.readBase(base) || !reader.read(read.m_nDrawableId) ||
        !reader.read(read.m_FrameRect) || !reader.read(read.m_ColorbarRect) || !reader.read(read.m_TitleRect) ||
        !reader.read(read.m_SubTitleRect) || !reader.readCount(labelCount, 16))
        return false;
    for (qint32 i = 0; i < labelCount; ++i) {
        QRect rect;
        if (!reader.read(rect))
            return false;
        read.m_LabelRectList.append(rect);
    }
    qint64 format = 0;
    if (!reader.read(read.m_bTitleVisible) || !reader.read(read.m_sTitle) || !reader.read(read.m_TitleFont) ||
        !reader.read(read.m_TitleColor) || !reader.read(read.m_bSubTitleVisible) || !reader.read(read.m_sSubTitle) ||
        !reader.read(read.m_SubTitleFont) || !reader.read(read.m_SubTitleColor) || !reader.read(read.m_bLabelVisible) ||
        !reader.read(read.m_nLabelCount) || !reader.read(read.m_LabelFont) || !reader.read(read.m_LabelColor) ||
        !reader.read(format) || !reader.read(read.m_nFloatingPoint) || !reader.read(read.m_ColorbarSize))
        return false;
    read.m_nNumericalFormat = qint32(quint32(quint64(format) & 0xffffffffu));
    *this = read;
    m_bUpdateSize = true;
    return true;
}

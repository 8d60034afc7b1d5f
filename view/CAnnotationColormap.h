#pragma once

#include "view/CAnnotation.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

// The colour legend a drawable owns: it shows the colormap, value range,
// variable name and item name of the drawable whose id it is bound to.
class CAnnotationColormap : public CAnnotation
{
public:
    CAnnotationColormap();
    CAnnotationColormap& operator=(const CAnnotationColormap& other);

    // The legend's settings as bytes: the base bytes nested, then its own fields.
    QByteArray saveToByteArray() const override;
    // Reads them back; false (nothing changed) for damaged bytes.
    bool loadFromByteArray(const QByteArray& bytes, double version) override;

    // Binds the legend to a drawable and marks the layout pending.
    void DrawableId(qint64 drawableId);
    // The drawable the legend shows, -1 for none.
    qint64 getDrawableId() const { return m_nDrawableId; }

    bool m_bUpdateSize = true;
    qint64 m_nDrawableId = -1;
    QRect m_FrameRect;
    QRect m_ColorbarRect;
    QRect m_TitleRect;
    QRect m_SubTitleRect;
    QVector<QRect> m_LabelRectList;
    bool m_bTitleVisible = true;
    QString m_sTitle;
    QFont m_TitleFont;
    QColor m_TitleColor = Qt::black;
    bool m_bSubTitleVisible = true;
    QString m_sSubTitle;
    QString m_sShownSubTitle;
    QFont m_SubTitleFont;
    QColor m_SubTitleColor = Qt::black;
    bool m_bLabelVisible = true;
    qint64 m_nLabelCount = 2;
    QFont m_LabelFont;
    QColor m_LabelColor = Qt::black;
    qint32 m_nNumericalFormat = 0;
    qint64 m_nFloatingPoint = 3;
    QSize m_ColorbarSize = QSize(40, 200);
};

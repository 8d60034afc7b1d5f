/*
 * Fills the generated form's title, strip and end labels. The constructor builds the form before
 * the setters run, because each setter writes straight into its labels.
 */
#include "ui/widgets/CColormapWidget.h"

#include "framework/TavloResources.h"
#include "ui_CColormapWidget.h"

#include <QPixmap>

CColormapWidget::CColormapWidget(QWidget* parent) : QWidget(parent), m_pUi(new Ui::CColormapWidget)
{
    initTavloResources();
    m_pUi->setupUi(this);
    // Titles and ranges come from variable and item names: never read as rich text.
    for (QLabel* label : {m_pUi->m_pTitle, m_pUi->m_pMin, m_pUi->m_pMax})
        label->setTextFormat(Qt::PlainText);
    setColormap(ColormapName_HSV);
    setTitle("Title");
    setRange(QPointF(0.0, 1.0));
}

CColormapWidget::~CColormapWidget()
{
    delete m_pUi;
}

void CColormapWidget::setColormap(ColormapName_e colormap)
{
    // A temporary colormap only renders the pixmap; no table is kept, so a changed label height
    // needs another call.
    CColormap map;
    map.m_nColormap = colormap;
    m_pUi->m_pPixmap->setPixmap(map.getPixmap(m_pUi->m_pPixmap->height()));
}

void CColormapWidget::setTitle(const QString& title)
{
    m_pUi->m_pTitle->setText(title);
}

void CColormapWidget::setRange(const QPointF& range)
{
    // For example, 0.123456789 shows as 0.123457 and 1234567 as 1.23457e+06.
    setRange(QString::number(range.x(), 'g', 6), QString::number(range.y(), 'g', 6));
}

void CColormapWidget::setRange(const QString& min, const QString& max)
{
    m_pUi->m_pMin->setText(min);
    m_pUi->m_pMax->setText(max);
}

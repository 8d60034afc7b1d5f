#pragma once

#include "view/CColormap.h"

#include <QWidget>

namespace Ui
{
class CColormapWidget;
}

// A colormap shown as a legend beside other widgets: a title, a vertical
// colour strip with the high end at the top, and the range's maximum and
// minimum beside the strip's top and bottom.
class CColormapWidget : public QWidget
{
public:
    // Shows the "HSV" strip, the title "Title" and the range (0, 1).
    explicit CColormapWidget(QWidget* parent = nullptr);
    ~CColormapWidget() override;

    // Shows the strip of a colour table, made at the strip label's current height.
    void setColormap(ColormapName_e colormap);
    // The title text.
    void setTitle(const QString& title);
    // Shows a range's minimum and maximum with six significant digits.
    void setRange(const QPointF& range);
    // Shows the given texts as minimum and maximum, unchanged.
    void setRange(const QString& min, const QString& max);

private:
    Ui::CColormapWidget* m_pUi;
};

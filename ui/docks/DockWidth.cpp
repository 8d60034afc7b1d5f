#include "ui/docks/DockWidth.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBox>

namespace
{
// The width a widget cannot go below: its own minimum, else its size hint's.
int minimumWidthOf(const QWidget* widget)
{
    const int own = widget->minimumWidth();
    return own > 0 ? own : widget->minimumSizeHint().width();
}

// What a scroll area adds around its content: both frame sides and, unless it is
// switched off, the vertical scroll bar that a short area shows.
int chromeWidth(const QScrollArea* area)
{
    int width = 2 * area->frameWidth();
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += area->verticalScrollBar()->sizeHint().width();
    return width;
}

void fitScrollArea(QScrollArea* area)
{
    QWidget* content = area->widget();
    if (!content || !area->widgetResizable() || area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        return;
    area->setMinimumWidth(minimumWidthOf(content) + chromeWidth(area));
}

// A tool box shows one page at a time; its width is that of its widest page, each
// in the scroll area the tool box keeps it in.
void fitToolBox(QToolBox* box)
{
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
    {
        QWidget* page = box->widget(i);
        const QWidget* holder = page;
        for (QWidget* parent = page->parentWidget(); parent && parent != box; parent = parent->parentWidget())
            holder = parent;
        widest = qMax(widest, holder != page ? minimumWidthOf(holder) : minimumWidthOf(page));
    }
    const QMargins margins = box->layout() ? box->layout()->contentsMargins() : QMargins();
    box->setMinimumWidth(widest + margins.left() + margins.right() + 2 * box->frameWidth());
}

void fitTree(QWidget* widget)
{
    for (QObject* child : widget->children())
    {
        if (child->isWidgetType())
            fitTree(static_cast<QWidget*>(child));
    }
    if (auto* area = qobject_cast<QScrollArea*>(widget))
        fitScrollArea(area);
    else if (auto* box = qobject_cast<QToolBox*>(widget))
        fitToolBox(box);
}
const char* const KeeperName = "pageWidthKeeper";

// Fits the widget again whenever the content of one of its scroll areas lays itself
// out anew (a choice box filled or a row shown after the dock opened), once per round
// of the event loop.
class CWidthKeeper : public QObject
{
public:
    explicit CWidthKeeper(QWidget* root) : QObject(root), m_pRoot(root) { setObjectName(KeeperName); }

    void watch()
    {
        for (QScrollArea* area : m_pRoot->findChildren<QScrollArea*>())
        {
            if (area->widget())
                area->widget()->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && !m_bPending)
        {
            m_bPending = true;
            QTimer::singleShot(0, this, [this] {
                m_bPending = false;
                fitTree(m_pRoot);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_pRoot;
    bool m_bPending = false;
};
} // namespace

void fitWidthToPages(QWidget* widget)
{
    if (!widget)
        return;
    // Style sheets and fonts change the hints: measure the polished widgets.
    widget->ensurePolished();
    fitTree(widget);
    auto* keeper = static_cast<CWidthKeeper*>(widget->findChild<QObject*>(KeeperName, Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new CWidthKeeper(widget);
    keeper->watch();
}

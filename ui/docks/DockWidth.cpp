#include "ui/docks/DockWidth.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBox>

#include <algorithm>
#include <climits>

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

const char* const PageAreaName = "dockPageArea";
const char* const KeeperName = "pageWidthKeeper";
const char* const WindowFitterName = "dockWidthFitter";
const char* const OwnMinimumName = "dockOwnMinimum";
const char* const ChoiceOwnMinimumName = "dockChoiceOwnMinimum";
const char* const BoxWidestName = "dockBoxWidestPage";
const char* const BoxCurrentName = "dockBoxCurrentPage";
const char* const BoxBoundName = "dockBoxBound";

// The scroll area around a dock's contents. It asks for the contents' own
// minimum and size within the limit the window leaves the dock; past the limit
// the contents scroll.
class CDockPageArea : public QScrollArea
{
public:
    explicit CDockPageArea(QWidget* contents)
    {
        setObjectName(PageAreaName);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(contents);
    }

    // The largest minimum and size the area may ask for; the area asks again when
    // the limit, the free direction or the contents' minimum changed. Along the free
    // direction (the one in which the dock shares its column or row) the area asks
    // for no minimum of its contents: they scroll, and the window can shrink.
    void setLimit(const QSize& limit, Qt::Orientations free)
    {
        const QSize contents = contentsMinimum();
        if (limit == m_Limit && free == m_Free && contents == m_Contents)
            return;
        m_Limit = limit;
        m_Free = free;
        m_Contents = contents;
        updateGeometry();
    }
    // The width the contents get within the limit, beside the vertical scroll bar of
    // contents taller than the limit.
    int contentsWidthLimit() const
    {
        if (m_Limit.width() == INT_MAX)
            return INT_MAX;
        const bool tall = contentsMinimum().height() > m_Limit.height();
        return m_Limit.width() - (tall ? verticalScrollBar()->sizeHint().width() : 0);
    }
    // The contents' minimum, as if nothing limited them.
    QSize contentsMinimum() const
    {
        const QWidget* contents = widget();
        return contents ? contents->minimumSizeHint().expandedTo(contents->minimumSize()) : QSize(0, 0);
    }

    QSize minimumSizeHint() const override
    {
        QSize minimum = fitted(contentsMinimum());
        const QSize bare = QScrollArea::minimumSizeHint();
        if (m_Free & Qt::Horizontal)
            minimum.setWidth(bare.width());
        if (m_Free & Qt::Vertical)
            minimum.setHeight(bare.height());
        return minimum;
    }
    QSize sizeHint() const override
    {
        const QWidget* contents = widget();
        const QSize wanted = contents ? contents->sizeHint().expandedTo(contentsMinimum()) : QSize(0, 0);
        return fitted(wanted).expandedTo(minimumSizeHint());
    }

private:
    // A size of the contents as the area asks for it: within the limit, with room
    // for the scroll bar of a side that does not fit.
    QSize fitted(const QSize& contents) const
    {
        const bool tall = contents.height() > m_Limit.height();
        int width = contents.width() + (tall ? verticalScrollBar()->sizeHint().width() : 0);
        const bool wide = width > m_Limit.width();
        if (!tall && !wide)
            return contents;
        int height = contents.height() + (wide ? horizontalScrollBar()->sizeHint().height() : 0);
        width = qMin(width, m_Limit.width());
        height = qMin(height, m_Limit.height());
        return QSize(width, height).expandedTo(QScrollArea::minimumSizeHint());
    }

    QSize m_Limit = QSize(INT_MAX, INT_MAX);
    Qt::Orientations m_Free;
    QSize m_Contents;
};

void fitScrollArea(QScrollArea* area)
{
    QWidget* content = area->widget();
    if (!content || !area->widgetResizable() || area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        return;
    area->setMinimumWidth(minimumWidthOf(content) + chromeWidth(area));
}

// The width a tool box takes: its widest page as far as the dock's share allows
// (the bound), never less than its current page, which scrolls only when it is
// itself wider than the share.
void applyToolBoxWidth(QToolBox* box)
{
    const int widest = box->property(BoxWidestName).toInt();
    const int current = box->property(BoxCurrentName).toInt();
    const QVariant bound = box->property(BoxBoundName);
    const int width = bound.isValid() ? qMin(widest, qMax(bound.toInt(), current)) : widest;
    if (box->minimumWidth() != width)
        box->setMinimumWidth(width);
}

// A tool box shows one page at a time; its width is that of its widest page, each
// in the scroll area the tool box keeps it in.
void fitToolBox(QToolBox* box)
{
    int widest = 0;
    int current = 0;
    for (int i = 0; i < box->count(); ++i)
    {
        QWidget* page = box->widget(i);
        const QWidget* holder = page;
        for (QWidget* parent = page->parentWidget(); parent && parent != box; parent = parent->parentWidget())
            holder = parent;
        const int width = holder != page ? minimumWidthOf(holder) : minimumWidthOf(page);
        widest = qMax(widest, width);
        if (i == box->currentIndex())
            current = width;
    }
    const QMargins margins = box->layout() ? box->layout()->contentsMargins() : QMargins();
    const int around = margins.left() + margins.right() + 2 * box->frameWidth();
    box->setProperty(BoxWidestName, widest + around);
    box->setProperty(BoxCurrentName, current + around);
    applyToolBoxWidth(box);
}

// The width around a tool box up to the dock's contents: the margins and frames of the
// widgets in between; -1 when the box lies in a scroll area of its own there.
int widthAroundToolBox(const QToolBox* box, const QWidget* contents)
{
    int around = 0;
    for (const QWidget* parent = box->parentWidget(); parent; parent = parent->parentWidget())
    {
        if (qobject_cast<const QAbstractScrollArea*>(parent))
            return -1;
        if (parent->layout())
        {
            const QMargins margins = parent->layout()->contentsMargins();
            around += margins.left() + margins.right();
        }
        if (const auto* frame = qobject_cast<const QFrame*>(parent))
            around += 2 * frame->frameWidth();
        if (parent == contents)
            return around;
    }
    return -1;
}

// Bounds the tool boxes of a dock's contents by the width the contents get, so that
// a page narrower than that shows whole although a wider page is on another tab.
void boundToolBoxes(QWidget* contents, int width)
{
    for (QToolBox* box : contents->findChildren<QToolBox*>())
    {
        if (!box->property(BoxWidestName).isValid())
            continue;
        const int around = widthAroundToolBox(box, contents);
        const QVariant bound = around < 0 || width == INT_MAX ? QVariant() : QVariant(qMax(0, width - around));
        if (box->property(BoxBoundName) == bound)
            continue;
        box->setProperty(BoxBoundName, bound);
        applyToolBoxWidth(box);
    }
}

// How much wider the contents are with every tool box at its widest page.
int boundToolBoxesCut(const QWidget* contents)
{
    int cut = 0;
    for (const QToolBox* box : contents->findChildren<QToolBox*>())
    {
        if (box->property(BoxWidestName).isValid())
            cut = qMax(cut, box->property(BoxWidestName).toInt() - box->minimumWidth());
    }
    return cut;
}

// A choice box is never narrower than its longest entry: the toolkit measures the box's minimum
// once, often before its entries or their texts are in, and keeps it. The box asks for a new
// layout whenever its entries change, so that its dock is fitted again.
void fitComboBox(QComboBox* box)
{
    // A box made to show a set number of characters keeps that width.
    const QComboBox::SizeAdjustPolicy policy = box->sizeAdjustPolicy();
    if (policy != QComboBox::AdjustToContents && policy != QComboBox::AdjustToContentsOnFirstShow)
        return;
    if (!box->property(ChoiceOwnMinimumName).isValid() && box->model())
    {
        // The minimum the box was made with, kept as a floor.
        box->setProperty(ChoiceOwnMinimumName, box->minimumWidth());
        QAbstractItemModel* entries = box->model();
        const auto changed = [box] { box->updateGeometry(); };
        QObject::connect(entries, &QAbstractItemModel::rowsInserted, box, changed);
        QObject::connect(entries, &QAbstractItemModel::rowsRemoved, box, changed);
        QObject::connect(entries, &QAbstractItemModel::dataChanged, box, changed);
        QObject::connect(entries, &QAbstractItemModel::modelReset, box, changed);
    }
    const QFontMetrics metrics = box->fontMetrics();
    int text = 0;
    for (int i = 0; i < box->count(); ++i)
    {
        const int icon = box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4;
        text = qMax(text, metrics.horizontalAdvance(box->itemText(i)) + icon);
    }
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.iconSize = box->iconSize();
    const int height = qMax(metrics.height(), box->iconSize().height());
    const int fitted = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, height), box).width();
    const int width = qMin(qMax(fitted, box->property(ChoiceOwnMinimumName).toInt()), box->maximumWidth());
    if (box->minimumWidth() != width)
        box->setMinimumWidth(width);
}

// Inner areas are fitted before the ones around them.
void fitTree(QWidget* widget)
{
    for (QObject* child : widget->children())
    {
        if (child->isWidgetType())
            fitTree(static_cast<QWidget*>(child));
    }
    if (auto* choice = qobject_cast<QComboBox*>(widget))
        fitComboBox(choice);
    else if (auto* box = qobject_cast<QToolBox*>(widget))
        fitToolBox(box);
    else if (auto* area = qobject_cast<QScrollArea*>(widget); area && !dynamic_cast<CDockPageArea*>(area))
        fitScrollArea(area);
}

// The dock's page area, made around its contents the first time.
CDockPageArea* pageAreaOf(QDockWidget* dock)
{
    if (auto* area = dynamic_cast<CDockPageArea*>(dock->widget()))
        return area;
    QWidget* contents = dock->widget();
    if (!contents)
        return nullptr;
    dock->setWidget(nullptr);
    auto* area = new CDockPageArea(contents);
    dock->setWidget(area);
    dock->setProperty(OwnMinimumName, dock->minimumSize());
    return area;
}

// What each of the sizes may take of the total: its own size while all fit,
// else the small ones keep theirs and the large ones share the rest alike. A
// size may grow into what the others leave at the sizes they got.
QVector<int> shares(const QVector<int>& sizes, int total)
{
    long long sum = 0;
    for (int size : sizes)
        sum += size;
    int level = INT_MAX;
    if (sum > total)
    {
        QVector<int> sorted = sizes;
        std::sort(sorted.begin(), sorted.end());
        int left = qMax(0, total);
        for (int i = 0; i < sorted.size(); ++i)
        {
            const int share = left / int(sorted.size() - i);
            if (sorted.at(i) > share)
            {
                level = share;
                break;
            }
            left -= sorted.at(i);
        }
    }
    QVector<int> result;
    for (int i = 0; i < sizes.size(); ++i)
    {
        long long others = 0;
        for (int j = 0; j < sizes.size(); ++j)
            if (j != i)
                others += qMin(sizes.at(j), level);
        result.append(int(qBound<long long>(0, total - others, INT_MAX)));
    }
    return result;
}

// One dock as the window rule sees it: its page area (null for a dock of
// another kind, which keeps its size), its frame and title, its own minimum
// (the one it was made with) and what it needs.
struct SDockNeed
{
    QDockWidget* dock = nullptr;
    CDockPageArea* area = nullptr;
    QSize chrome;
    QSize own;
    QSize need;
};

SDockNeed needOf(QDockWidget* dock)
{
    SDockNeed entry;
    entry.dock = dock;
    entry.area = dynamic_cast<CDockPageArea*>(dock->widget());
    if (!entry.area)
    {
        // Another kind of dock keeps the size it has.
        entry.need = dock->minimumSizeHint().expandedTo(dock->minimumSize());
        if (dock->isVisible())
            entry.need = entry.need.expandedTo(dock->size());
        return entry;
    }
    // The dock's layout places the area below its title: what is left is the chrome.
    if (dock->layout())
        dock->layout()->activate();
    entry.chrome = (dock->size() - entry.area->size()).expandedTo(QSize(0, 0));
    entry.own = dock->property(OwnMinimumName).toSize();
    QSize contents = entry.area->contentsMinimum();
    if (entry.area->widget())
        contents.rwidth() += boundToolBoxesCut(entry.area->widget());
    entry.need = (contents + entry.chrome).expandedTo(entry.own);
    return entry;
}

// Gives the dock no more than the limit: its own minimum bounded by it, its page area
// within it. Along the free direction the dock keeps no minimum of its own, so that the
// window can always shrink there; its page scrolls.
void setLimit(const SDockNeed& entry, const QSize& limit, Qt::Orientations free = {})
{
    if (!entry.area)
        return;
    QSize minimum = entry.own.boundedTo(limit).expandedTo(QSize(0, 0));
    if (free & Qt::Horizontal)
        minimum.setWidth(0);
    if (free & Qt::Vertical)
        minimum.setHeight(0);
    entry.area->setLimit((limit - entry.chrome).expandedTo(QSize(0, 0)), free);
    if (entry.area->widget())
        boundToolBoxes(entry.area->widget(), entry.area->contentsWidthLimit());
    if (entry.dock->minimumSize() != minimum)
        entry.dock->setMinimumSize(minimum);
}

// The screen's available area less the window's frame.
QSize screenRoom(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return QSize(INT_MAX, INT_MAX);
    const QSize frame = window->frameGeometry().size() - window->size();
    return screen->availableGeometry().size() - frame.expandedTo(QSize(0, 0));
}

// One width a dock beside the central widget is given once the window has laid it out:
// a dock wider than a narrowing width is narrowed to it, one narrower than a growing
// width grows to it.
struct SDockWidth
{
    QDockWidget* dock = nullptr;
    int width = 0;
    bool grow = false;
};

// Gives the docks shown beside the central widget their widths once the window has laid them out.
void resizeOnceLaidOut(QMainWindow* window, const QVector<SDockWidth>& widths)
{
    if (widths.isEmpty())
        return;
    QPointer<QMainWindow> guardWindow(window);
    QVector<QPair<QPointer<QDockWidget>, SDockWidth>> guarded;
    for (const SDockWidth& entry : widths)
        guarded.append({QPointer<QDockWidget>(entry.dock), entry});
    QTimer::singleShot(0, window, [guardWindow, guarded] {
        if (!guardWindow)
            return;
        QList<QDockWidget*> docks;
        QList<int> sizes;
        for (const auto& entry : guarded)
        {
            QDockWidget* dock = entry.first;
            if (!dock || !dock->isVisible() || dock->isFloating())
                continue;
            const Qt::DockWidgetArea area = guardWindow->dockWidgetArea(dock);
            // A window too small to leave the dock any room narrows it as far as it goes, never to nothing.
            const int width = qMax(1, entry.second.width);
            const bool change = entry.second.grow ? dock->width() < width : dock->width() > width;
            if ((area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) && change)
            {
                docks.append(dock);
                sizes.append(width);
            }
        }
        if (!docks.isEmpty())
            guardWindow->resizeDocks(docks, sizes, Qt::Horizontal);
    });
}

// The limits of every dock shown in the window, the one about to show among
// them: docks beside the central widget share two thirds of the window's width and
// each column's height, docks above and below it share half of its height and
// each row's width. When a dock is about to show or the window changed size
// (narrowWide), a dock beside the central widget that is wider than its limit is
// narrowed to it once laid out; otherwise (the contents of a dock laid out anew)
// every dock keeps the width the window or the user gave it. A dock beside the
// central widget with a width to grow back to (one a smaller window squeezed it
// from) asks for that width and grows to it as far as its limit allows.
void fitWindow(QMainWindow* window, QDockWidget* showing, bool narrowWide,
               const QHash<QDockWidget*, int>& growBack = {})
{
    // The sizes are read from a finished layout, not from one half way through a change.
    if (window->layout())
        window->layout()->activate();
    QVector<SDockWidth> resized;
    const QSize room = window->size().boundedTo(screenRoom(window));
    const QWidget* central = window->centralWidget();
    const int separator = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);

    // The docked docks per area, in the order left, right, top, bottom.
    const Qt::DockWidgetArea areas[4] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                         Qt::BottomDockWidgetArea};
    QVector<SDockNeed> docked[4];
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        if ((!dock->isVisible() && dock != showing) || dock->isFloating())
            continue;
        for (int a = 0; a < 4; ++a)
            if (window->dockWidgetArea(dock) == areas[a])
                docked[a].append(needOf(dock));
    }
    // Left and right run between the top and bottom areas; those span the window.
    int besideHeight = room.height();
    if (central)
        besideHeight -= window->height() - central->height();
    const int aroundWidth = room.width();
    // Across the central widget: the two sides share two thirds of its width, top and bottom half its height.
    for (int pair = 0; pair < 2; ++pair)
    {
        const bool sides = pair == 0;
        QVector<int> needs;
        QVector<int> rigid;
        for (int a = 2 * pair; a < 2 * pair + 2; ++a)
        {
            int widest = 0;
            int widestRigid = 0;
            for (const SDockNeed& entry : qAsConst(docked[a]))
            {
                const int need = sides ? qMax(entry.need.width(), growBack.value(entry.dock, 0)) : entry.need.height();
                widest = qMax(widest, need);
                if (!entry.area)
                    widestRigid = qMax(widestRigid, need);
            }
            needs.append(docked[a].isEmpty() ? 0 : widest + separator);
            rigid.append(widestRigid > 0 ? widestRigid + separator : 0);
        }
        // The central widget keeps a third of the window's width (so that the docks of a
        // laptop's screen show whole beside it) and half of its height for what it shows,
        // besides its own frame and what the window lays out around its docks.
        const int length = sides ? room.width() : room.height();
        int frame = 0;
        if (central)
        {
            frame = qMax(0, sides ? central->minimumSizeHint().width() : central->minimumSizeHint().height());
            int laidOut = 0;
            for (int a = 2 * pair; a < 2 * pair + 2; ++a)
            {
                int widest = -1;
                for (const SDockNeed& entry : qAsConst(docked[a]))
                    if (entry.dock->isVisible())
                        widest = qMax(widest, sides ? entry.dock->width() : entry.dock->height());
                laidOut += widest < 0 ? 0 : widest + separator;
            }
            const int around = sides ? window->width() - central->width() : window->height() - central->height();
            if (central->isVisible())
                frame += qMax(0, around - laidOut);
        }
        const int kept = sides ? (length + 2) / 3 : (length + 1) / 2;
        const int shared = qMax(0, length - kept - frame);
        QVector<int> across = shares(needs, shared);
        // A dock of another kind keeps its size; the other side takes what is left.
        for (int a = 0; a < 2; ++a)
        {
            if (rigid.at(a) > across.at(a))
            {
                across[a] = rigid.at(a);
                across[1 - a] = qMax(0, qMin(across.at(1 - a), shared - rigid.at(a)));
            }
        }
        for (int a = 2 * pair; a < 2 * pair + 2; ++a)
        {
            // Along the area: its docks share the column's height or the row's width.
            QVector<int> lengths;
            for (const SDockNeed& entry : qAsConst(docked[a]))
                lengths.append((sides ? entry.need.height() : entry.need.width()) + separator);
            const QVector<int> along = shares(lengths, sides ? besideHeight : aroundWidth);
            for (int d = 0; d < docked[a].size(); ++d)
            {
                const SDockNeed& entry = docked[a].at(d);
                const int acrossLimit = across.at(a - 2 * pair) - separator;
                const int alongLimit = along.at(d) - separator;
                setLimit(entry, sides ? QSize(acrossLimit, alongLimit) : QSize(alongLimit, acrossLimit),
                         sides ? Qt::Vertical : Qt::Horizontal);
                if (sides && entry.area && (entry.dock == showing || (narrowWide && entry.dock->width() > acrossLimit)))
                    resized.append({entry.dock, acrossLimit, false});
                // A new window size also grows a dock whose page it cuts, as far as its limit allows.
                int wanted = growBack.value(entry.dock, 0);
                if (narrowWide && !showing && entry.area)
                    wanted = qMax(wanted, entry.need.width());
                const int back = qMin(wanted, acrossLimit);
                if (sides && entry.dock->isVisible() && entry.dock->width() < back)
                    resized.append({entry.dock, back, true});
            }
        }
    }
    resizeOnceLaidOut(window, resized);
}

// Fits the docks of one window whenever the window changes size, once per
// round of the event loop: the one path by which a new window size reaches
// the docks' limits and widths. A dock beside the central widget that a
// narrower window squeezes keeps the width it had before, and grows back to it
// as the window grows again.
class CWindowDockFitter : public QObject
{
public:
    explicit CWindowDockFitter(QMainWindow* window) : QObject(window), m_pWindow(window)
    {
        setObjectName(WindowFitterName);
        window->installEventFilter(this);
    }

    // The fitter of the window, made the first time.
    static void watch(QMainWindow* window)
    {
        if (!window->findChild<QObject*>(WindowFitterName, Qt::FindDirectChildrenOnly))
            new CWindowDockFitter(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pWindow && event->type() == QEvent::Resize)
        {
            // The window has laid itself out at the new size: the widths before are the ones last seen.
            const auto* resize = static_cast<const QResizeEvent*>(event);
            rememberWidths(resize->size().width() < resize->oldSize().width());
            if (!m_bPending)
            {
                m_bPending = true;
                QTimer::singleShot(0, this, [this] {
                    m_bPending = false;
                    m_Seen = sideWidths();
                    fitWindow(m_pWindow, nullptr, true, m_GrowBack);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Forgets the widths that the docks have got back (or that no longer apply); when the
    // window narrows, keeps the width of each dock beside the central widget that has none kept.
    void rememberWidths(bool narrowing)
    {
        QHash<QDockWidget*, int> kept;
        const QHash<QDockWidget*, int> widths = sideWidths();
        for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        {
            const int width = m_GrowBack.value(it.key(), 0);
            if (width > it.value())
                kept.insert(it.key(), width);
            else if (narrowing)
                kept.insert(it.key(), qMax(it.value(), m_Seen.value(it.key(), 0)));
        }
        m_GrowBack = kept;
    }
    // The widths of the docks shown beside the central widget. Only the window's present
    // docks are listed: a key is never followed, only compared.
    QHash<QDockWidget*, int> sideWidths() const
    {
        QHash<QDockWidget*, int> widths;
        for (QDockWidget* dock : m_pWindow->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        {
            const Qt::DockWidgetArea area = m_pWindow->dockWidgetArea(dock);
            if (dock->isVisible() && !dock->isFloating() &&
                (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea))
                widths.insert(dock, dock->width());
        }
        return widths;
    }

    QMainWindow* m_pWindow;
    bool m_bPending = false;
    // The widths the docks had when the window last settled, and those to grow back to.
    QHash<QDockWidget*, int> m_Seen;
    QHash<QDockWidget*, int> m_GrowBack;
};

// Fits the dock again whenever the contents of one of its scroll areas lay
// themselves out anew (a choice box filled or a row shown after the dock
// opened), once per round of the event loop.
class CWidthKeeper : public QObject
{
public:
    explicit CWidthKeeper(QDockWidget* dock) : QObject(dock), m_pDock(dock) { setObjectName(KeeperName); }

    void watch()
    {
        for (QScrollArea* area : m_pDock->findChildren<QScrollArea*>())
        {
            if (area->widget())
                area->widget()->installEventFilter(this);
        }
        // Another page of a tool box may be wider than the one it showed.
        for (QToolBox* box : m_pDock->findChildren<QToolBox*>())
        {
            if (box->property(KeeperName).isValid())
                continue;
            box->setProperty(KeeperName, true);
            connect(box, &QToolBox::currentChanged, this, &CWidthKeeper::schedule);
        }
        if (auto* window = qobject_cast<QMainWindow*>(m_pDock->parentWidget()))
            CWindowDockFitter::watch(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            schedule();
        return QObject::eventFilter(watched, event);
    }
    // Fits the dock once the event loop comes round, once however often it is asked.
    void schedule()
    {
        if (m_bPending)
            return;
        m_bPending = true;
        QTimer::singleShot(0, this, [this] {
            m_bPending = false;
            if (m_pDock->isVisible())
                fit(m_pDock, false);
        });
    }

    // Fits the dock's pages and the docks of its window; a dock about to show is narrowed once laid out.
    static void fit(QDockWidget* dock, bool showing)
    {
        CDockPageArea* area = pageAreaOf(dock);
        if (!area)
            return;
        // Style sheets and fonts change the hints: measure the polished widgets.
        dock->ensurePolished();
        fitTree(area->widget());
        if (auto* window = qobject_cast<QMainWindow*>(dock->parentWidget()); window && !dock->isFloating())
            fitWindow(window, showing ? dock : nullptr, showing);
        else
            setLimit(needOf(dock), screenRoom(dock->isWindow() ? dock : dock->window()));
        auto* keeper = static_cast<CWidthKeeper*>(dock->findChild<QObject*>(KeeperName, Qt::FindDirectChildrenOnly));
        if (!keeper)
            keeper = new CWidthKeeper(dock);
        keeper->watch();
    }

private:
    QDockWidget* m_pDock;
    bool m_bPending = false;
};
} // namespace

void fitDockToPages(QDockWidget* dock, bool showing)
{
    if (dock)
        CWidthKeeper::fit(dock, showing);
}

QWidget* dockContents(const QDockWidget* dock)
{
    if (!dock)
        return nullptr;
    if (const auto* area = dynamic_cast<const CDockPageArea*>(dock->widget()))
        return area->widget();
    return dock->widget();
}

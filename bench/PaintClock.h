#pragma once

// The paints of a widget as a bench waits on them.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <vector>

// Counts the paint events a widget takes and notes when each ended: the widget paints inside the filter.
class CPaintClock : public QObject
{
public:
    explicit CPaintClock(QWidget* widget) : m_pWidget(widget) { widget->installEventFilter(this); }
    ~CPaintClock() override
    {
        if (m_pWidget)
            m_pWidget->removeEventFilter(this);
    }
    int paints() const { return int(m_Ends.size()); }
    const std::vector<std::chrono::steady_clock::time_point>& ends() const { return m_Ends; }
    void clear() { m_Ends.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_pWidget || event->type() != QEvent::Paint)
            return false;
        static_cast<QObject*>(watched)->event(event);
        m_Ends.push_back(std::chrono::steady_clock::now());
        return true;
    }

private:
    QPointer<QWidget> m_pWidget;
    std::vector<std::chrono::steady_clock::time_point> m_Ends;
};

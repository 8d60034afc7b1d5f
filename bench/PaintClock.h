#pragma once

// The paints of a widget as a bench waits on them.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

// Counts the paint events a widget takes and notes when each ended: the widget paints inside the filter.
class CPaintClock : public QObject
{
public:
    using Clock = std::chrono::steady_clock;

    explicit CPaintClock(QWidget* widget) : m_pWidget(widget) { widget->installEventFilter(this); }
    ~CPaintClock() override
    {
        if (m_pWidget)
            m_pWidget->removeEventFilter(this);
    }
    QWidget* widget() const { return m_pWidget; }
    int paints() const { return int(m_Ends.size()); }
    const std::vector<Clock::time_point>& ends() const { return m_Ends; }
    // The time spent painting since the last clear.
    Clock::duration painting() const { return m_Painting; }
    void clear()
    {
        m_Ends.clear();
        m_Painting = {};
    }
    // Runs the events from now until the first paint after which shown() holds; gives that paint's
    // end, or false after a minute without one.
    bool waitForPicture(const std::function<bool()>& shown, Clock::time_point& end)
    {
        m_Shown = shown;
        m_bSeen = false;
        const Clock::time_point start = Clock::now();
        while (!m_bSeen && Clock::now() - start < std::chrono::minutes(1))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_Shown = nullptr;
        end = m_Seen;
        return m_bSeen;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_pWidget || event->type() != QEvent::Paint)
            return false;
        const Clock::time_point start = Clock::now();
        static_cast<QObject*>(watched)->event(event);
        m_Ends.push_back(Clock::now());
        m_Painting += m_Ends.back() - start;
        if (m_Shown && !m_bSeen && m_Shown()) {
            m_bSeen = true;
            m_Seen = m_Ends.back();
        }
        return true;
    }

private:
    QPointer<QWidget> m_pWidget;
    std::vector<Clock::time_point> m_Ends;
    Clock::duration m_Painting{};
    std::function<bool()> m_Shown;
    bool m_bSeen = false;
    Clock::time_point m_Seen;
};

#pragma once

#include "view/CPointDrawable.h"

#include <functional>

// A point marker that hides itself 500 ms after it was shown.
class CTemporaryPointDrawable : public CPointDrawable
{
public:
    CTemporaryPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);

    // Stores the flag; showing also restarts the display time.
    void setVisible(bool visible) override;
    // True while shown for less than the display duration; an expired marker
    // stays hidden until it is shown again.
    bool getVisible() const override;

    // Replaces the wall clock (milliseconds since the epoch); for tests.
    void setClock(std::function<qint64()> clock) { m_Clock = std::move(clock); }

    qint64 m_nDisplayDuration = 500;
    qint64 m_nShownAt = 0;

private:
    std::function<qint64()> m_Clock;
};

#pragma once

// Collects the debug log's messages while it lives (the log writes to the
// toolkit's warning output when no log file is set).

#include <QString>
#include <QStringList>
#include <QtGlobal>

class CLogCapture
{
public:
    CLogCapture();
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    // Messages so far, oldest first.
    QStringList messages() const;
    // Whether some message equals the text.
    bool contains(const QString& text) const { return messages().contains(text); }
    void clear();

private:
    QtMessageHandler m_Previous;
};

#pragma once

#include "framework/CDebugger.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Sends the debug log to a private file while it lives, and reads it back.
class CDebugCapture
{
public:
    CDebugCapture()
    {
        Debugger()->reset();
        Debugger()->setFileName(m_Dir.filePath("debug.log"));
    }
    ~CDebugCapture() { Debugger()->reset(); }

    // The lines written so far.
    QStringList lines() const
    {
        QFile file(m_Dir.filePath("debug.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // How many lines equal the text.
    int count(const QString& text) const { return lines().count(text); }

private:
    QTemporaryDir m_Dir;
};

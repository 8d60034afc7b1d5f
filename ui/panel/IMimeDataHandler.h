#pragma once

#include <QtGlobal>

class QMimeData;

// Receives the data dropped on a tree or a table of this process; the id is the
// one the owner gave the receiving widget. The data stays owned by the drop.
class IMimeDataHandler
{
public:
    virtual ~IMimeDataHandler() = default;

    // Acts on dropped data; read it with CDragData.
    virtual void handleMimeData(qint64 id, const QMimeData* data) = 0;
};

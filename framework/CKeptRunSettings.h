#pragma once

#include "core/CDataPack.h"

#include <QString>
#include <QVector>

class ISimulation;

// The run settings a simulation keeps: what the start-run dialogs write
// straight into it, never as an undoable step (its "Run" settings and the
// remote grid file of each item). Taken before an undo snapshot is put back
// and given back after it, so that the snapshot restores only what its edit
// changed.
class CKeptRunSettings
{
public:
    // Takes the simulation's run settings as they are now.
    explicit CKeptRunSettings(const ISimulation& simulation);
    // Gives the simulation the settings taken, those of items it still holds included.
    void restore(ISimulation& simulation) const;

private:
    struct SRemoteGrid
    {
        qint64 id;
        qint64 innerId;
        QString fileName;
    };

    bool m_bHasRun = false;
    CDataPack m_Run;
    QVector<SRemoteGrid> m_RemoteGrids;
};

#pragma once

#include "ui/window/SSplitterRecord.h"

#include <QByteArray>
#include <QVector>

// Format version written at the head of both restart files; newer ones are not read.
constexpr double RestartVersion = 1.7;

// How the reading of a restart file ended.
enum RestartRead_e
{
    RestartReadOk,
    // Cut short, or bytes that do not make the fields.
    RestartReadDamaged,
    // A format version above RestartVersion; the version read is kept.
    RestartReadNewer
};

// A simulation restart file (.srst): version, module type, the simulation's
// identification, its display bytes and the active pane's bytes.
struct SSimulationRestart
{
    double version = 0.0;
    qint64 moduleType = -1;
    QByteArray identification;
    QByteArray display;
    QByteArray pane;

    // Reads the whole file.
    RestartRead_e read(const QByteArray& bytes);
};

// One simulation of a view's bytes: int64 module type, then the byte arrays of
// its identification and of its display in the view. After the records, one
// byte array holds for each record in turn what it does not: the byte array
// key that one simulation's records share in every view, its name (QString),
// its time code in the view (double, -1 for none) and whether its transient
// display is on (bool). Bytes without it are read with no key, no name, no
// time code and transient display on.
struct SViewSimulation
{
    qint64 moduleType = -1;
    QByteArray identification;
    QByteArray display;
    QByteArray key;
    QString name;
    double timeCode = -1.0;
    bool transient = true;
};

// The simulations of a view's bytes (int64 count, then the records, then what
// they do not hold, when there); false unless they fill the bytes exactly. The
// list holds the whole records read before a damage.
bool readViewSimulations(const QByteArray& bytes, QVector<SViewSimulation>* simulations);
// The bytes of a view's simulations, as readViewSimulations reads them; a view
// without simulations is its count alone.
QByteArray writeViewSimulations(const QVector<SViewSimulation>& simulations);
// The same bytes as parts that follow one another, each record's display a part
// of its own as it is (never copied beside it).
QVector<QByteArray> viewSimulationParts(const QVector<SViewSimulation>& simulations);

// The record key of a simulation of this run of the program: a token of the run
// and the simulation's instance number (ISimulation::getInstanceNumber).
QByteArray restartKey(qint64 instanceNumber);
// The instance number that a key of this run names; -1 for a key of another run.
qint64 restartKeyInstance(const QByteArray& key);

// A complete restart file (.crst): version, the analysis side, the pane
// counter, the layout record, then the views, the 3-D panes and the analysis
// panes, each a byte array.
struct SCompleteRestart
{
    double version = 0.0;
    QByteArray dataFilters;
    QByteArray analyzeItems;
    qint64 nextViewIndex = 0;
    SSplitterRecord layout;
    QVector<qint64> viewIds;
    QVector<QByteArray> views;
    // The simulations of each view, read from the view bytes of the same index.
    QVector<QVector<SViewSimulation>> viewSimulations;
    QVector<QByteArray> panes;
    QVector<QByteArray> itemPanes;

    // Reads and checks the whole file: the layout must place the first 3-D
    // pane and the counter lie above every index it names; one sound view
    // bytes per view id. The bytes are let go before the views' records are read.
    RestartRead_e read(QByteArray bytes);

private:
    // The fields up to the views' bytes, whose records read() reads once the file's bytes went.
    RestartRead_e readViews(const QByteArray& bytes);
};

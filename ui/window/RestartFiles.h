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
// its identification and of its display in the view.
struct SViewSimulation
{
    qint64 moduleType = -1;
    QByteArray identification;
    QByteArray display;
};

// The simulations of a view's bytes (int64 count, then the records); false
// unless the records fill the bytes exactly.
bool readViewSimulations(const QByteArray& bytes, QVector<SViewSimulation>* simulations);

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
    // bytes per view id.
    RestartRead_e read(const QByteArray& bytes);
};

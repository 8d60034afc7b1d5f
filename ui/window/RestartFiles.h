#pragma once

#include "ui/window/SSplitterRecord.h"

#include <QByteArray>
#include <QVector>

// Format version written at the head of both restart files; newer ones are not read.
constexpr double RestartVersion = 1.7;

// A simulation restart file (.srst): version, module type, the simulation's
// identification, its display bytes and the active pane's bytes.
struct SSimulationRestart
{
    double version = 0.0;
    qint64 moduleType = -1;
    QByteArray identification;
    QByteArray display;
    QByteArray pane;

    // Reads the whole head; false for damaged bytes or a version this program does not read.
    bool read(const QByteArray& bytes);
};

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
    QVector<QByteArray> panes;
    QVector<QByteArray> itemPanes;

    // Reads and checks the whole file: the layout must place the first 3-D
    // pane and the counter lie above every index it names; one view bytes per
    // view id.
    bool read(const QByteArray& bytes);
};

#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The item types of a PLOT3D simulation.
enum PLOT3DItemType_e : qint64
{
    PLOT3DItemTypeBlock = 0,
    PLOT3DItemTypeAll = 1
};

// Plural and singular names of the item types, in type order.
extern const QStringList g_sPlot3DItemNameList;
extern const QStringList g_sPlot3DItemTypeSingleNameList;

// The icon of a block; an empty icon for any other type.
QIcon getPlot3DItemTypeIcon(PLOT3DItemType_e type);
// The plural, respectively singular, name of a type; empty outside the lists.
QString getPlot3DItemTypeName(PLOT3DItemType_e type);
QString getPlot3DItemTypeSingleName(PLOT3DItemType_e type);

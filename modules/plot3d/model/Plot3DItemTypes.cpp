/*
 * Looks up the icon and the display names of the PLOT3D item types; the names come from lists
 * indexed by the enumeration value.
 */
#include "modules/plot3d/model/Plot3DItemTypes.h"

const QStringList g_sPlot3DItemNameList{QStringLiteral("Blocks"), QStringLiteral("All")};
const QStringList g_sPlot3DItemTypeSingleNameList{QStringLiteral("Block"), QStringLiteral("All")};

QIcon getPlot3DItemTypeIcon(PLOT3DItemType_e type)
{
    return type == PLOT3DItemTypeBlock ? QIcon(QStringLiteral(":/Icons/zone.ico")) : QIcon();
}

QString getPlot3DItemTypeName(PLOT3DItemType_e type)
{
    // The range test guards at(): type 1 gives "All", while 2 or -1 gives an empty name.
    return type >= 0 && type < g_sPlot3DItemNameList.size() ? g_sPlot3DItemNameList.at(int(type)) : QString();
}

QString getPlot3DItemTypeSingleName(PLOT3DItemType_e type)
{
    return type >= 0 && type < g_sPlot3DItemTypeSingleNameList.size() ? g_sPlot3DItemTypeSingleNameList.at(int(type))
                                                                       : QString();
}

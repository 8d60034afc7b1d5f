/*
 * Keeps a body's settings as named parameters and turns them into the body's part of the solver
 * input. The constructor sets the item type that copyItemData later compares, and exportInputFile
 * writes the body's own lines before CDravoItem::exportInputFile writes the children.
 */
#include "modules/dravo/model/CBody.h"

#include "core/CByteWriter.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/solver/DravoTables.h"

#include <QTextStream>

CBody::CBody()
{
    setItemType(ItemTypeBody);
    setMask(256);
    setIsContainer(true);
    setDescription(QStringLiteral("0 Item(s)"));
}

CBody::~CBody() = default;

bool CBody::copyItemData(CItem* source)
{
    if (!source || source->getItemType() != getItemType())
        return false;
    // The defaults match those used when reading, so a source without these parameters gives false
    // for multiblock and true for external.
    setParameter("1D.Multiblock", source->getParameterBool("1D.Multiblock", false), false);
    setParameter("1D.External", source->getParameterBool("1D.External", true), true);
    setName(source->getName(0), 0);
    return true;
}

QByteArray CBody::getItemData() const
{
    CByteWriter writer;
    writer << getParameterBool("1D.Multiblock", false) << getParameterBool("1D.External", true) << getName(0);
    return writer.bytes();
}

bool CBody::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    CDravoSimulation* simulation = getDravoSimulation();
    if (!simulation)
        return false;
    const QString kind = getParameterBool("1D.External", true) ? QStringLiteral("external") : QStringLiteral("internal");
    // One cropped zone that is not excluded is enough to write "multiblock"; the stored flag stays
    // unchanged.
    const QString multiblock = getParameterBool("1D.Multiblock", false) || hasCroppedZones(excludedIds)
                                   ? QStringLiteral("multiblock")
                                   : QString();
    stream << "# Body: " << getFullName() << " (" << simulation->takeItemCounter(ItemTypeBody) << ")\n";
    stream << "-body new " << getNameInFile(-1) << ' ' << kind << ' ' << multiblock << "\n";
    if (!getParameterBool("1D.CutZones", true))
        stream << "-chimera do.not.cut.holes.in all\n";
    // If a child fails, the lines above are already in the stream.
    return CDravoItem::exportInputFile(stream, excludedIds);
}

#pragma once

#include "modules/dravo/model/CDravoItem.h"

// A body: a container of zones (and other items) that the solver receives as
// one "-body" object, written before the sections of its children.
class CBody : public CDravoItem
{
public:
    // An external, single-block body (item type 1, mask 256) whose zones other bodies may cut.
    CBody();
    ~CBody() override;

    // Takes "1D.Multiblock", "1D.External" and the name of another body; false for another item type.
    bool copyItemData(CItem* source) override;
    // "1D.Multiblock", "1D.External" and the name, as bytes.
    QByteArray getItemData() const override;
    // The comment and "-body new" lines, "-chimera do.not.cut.holes.in all" when the
    // zones may not be cut, then the children's sections.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;
};

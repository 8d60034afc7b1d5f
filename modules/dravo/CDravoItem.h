#pragma once

#include "framework/CItem.h"

// Common base of the items of a Dravo simulation: adds the name under which
// the item is written into the input file.
class CDravoItem : public CItem
{
public:
    // An item named "NONAME" with an empty position name.
    CDravoItem();
    ~CDravoItem() override;

    // The item's name in the input file; a crop index from 0 names that crop piece.
    virtual QString getNameInFile(qint64 cropIndex) const;
    // "#AppendedId": number appended to the name to make it unique (-1: none).
    virtual qint64 getAppendedId() const;
};

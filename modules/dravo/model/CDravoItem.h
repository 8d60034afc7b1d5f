#pragma once

#include "core/CTransform.h"
#include "framework/CItem.h"

class CDravoSimulation;
class QTextStream;

// Common base of the items of a Dravo simulation: the name under which the
// item is written into the input file (with a number appended to keep it
// unique), the name found for it in an analysed run, a second "position"
// name, the hook that writes the item's section of the input file, and an
// item transform that the kinds writing vertices apply.
class CDravoItem : public CItem
{
public:
    // An item named "NONAME" with an empty position name and an identity transform.
    CDravoItem();
    ~CDravoItem() override;

    // Loads like CItem; a name or position name holding a control character keeps its previous value.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Refuses (and logs) a name or position name that holds a line break or another control character.
    void setName(const QString& name, qint64 index) override;
    // Forgets the deleted items as child, parent and dependant, reading each list once. A kind
    // that overrides itemIdDeleted overrides this as well.
    void itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>& idSet) override;

    // The item's name in the input file; a crop index from 0 names that crop piece.
    virtual QString getNameInFile(qint64 cropIndex) const;
    // "#AnalyzeName": the item's name in the results of an analysed run.
    virtual void setAnalyzeName(const QString& name);
    virtual QString getAnalyzeName() const;
    // "#AppendedId": number appended to the name to make it unique (-1: none).
    virtual void setAppendedId(qint64 id);
    virtual qint64 getAppendedId() const;
    // Writes the sections of the item's children (ascending ids, excluded ones
    // left out, a blank line after each); kinds write their own lines first.
    // False without a simulation or when a child's section fails.
    virtual bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const;
    // Whether a zone at or below the item, not excluded, is cut into crop pieces.
    virtual bool hasCroppedZones(const QVector<qint64>& excludedIds) const;
    // The position name (occurrence 1).
    virtual QString getPositionName() const;
    virtual void setPositionName(const QString& name);

    // The item transform (identity unless set).
    const CTransform& getItemTransform() const { return m_ItemTransform; }
    void setItemTransform(const CTransform& transform) { m_ItemTransform = transform; }

protected:
    // Display bytes of the item's selectables of a mask (-1: all) in a view: their count,
    // then each one's display bytes; empty for view -1.
    QByteArray saveSelectablesDisp(qint64 viewId, qint64 mask) const;
    // The same bytes written as a byte array field.
    void writeSelectablesDisp(CByteWriter& writer, qint64 viewId, qint64 mask) const;
    // Reads what saveSelectablesDisp wrote into the same list; false for another count,
    // damaged bytes or the first selectable that refuses its bytes.
    bool loadSelectablesDisp(const QByteArray& bytes, qint64 viewId, double version, qint64 mask) const;
    // The owning simulation when it is a Dravo simulation, or null.
    CDravoSimulation* getDravoSimulation() const;

private:
    CTransform m_ItemTransform;
};

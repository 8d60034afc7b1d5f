// CDravoSimulation: bodies, formations, envelopes, force overlaps and vertices
// from the configuration echo. Each reader finds the items it refers to among
// those the running reading made (ids above the import id offset), by the name
// the echo gives them, and skips lines it does not understand.

#include "modules/dravo/model/CDravoSimulation.h"

#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/model/CVertex.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/echo/DravoEchoText.h"

namespace
{
// Closing mark handed to getGlobalLogSection by the readers below; only the first formation pass
// ends its section at a longer run of "#".
const char* const g_sBannerEnd = "#############";

// The echo line without "#", split at ":" with empty parts dropped.
QStringList labelled(const QString& line)
{
    // Dropping empty parts keeps the key at index 0 and its value at index 1, even when the line
    // starts with a colon once "#" is gone.
    return QString(line).remove('#').split(':', Qt::SkipEmptyParts);
}

// The key of a labelled line: its first part without blanks.
QString keyOf(const QStringList& parts)
{
    // value(0) gives an empty string for a line with no parts, so a bare "#" line yields a key
    // that matches no keyword instead of failing.
    return QString(parts.value(0)).remove(' ');
}

// A name after the first ":" of a transformation line, without "#", trimmed.
QString nameAfterColon(const QString& line)
{
    // Only the first colon separates the name, and joining the rest puts later colons back:
    // "Transformations for body: a:b" gives "a:b". A line without a colon is taken whole.
    const QStringList parts = line.split(':', Qt::KeepEmptyParts);
    const QString name = parts.size() >= 2 ? parts.mid(1).join(':') : line;
    return QString(name).remove('#').trimmed();
}

// "(x, y, z) unit": the three reals in the brackets.
bool bracketPoint(QString value, DVector3D* point)
{
    // The value is a private copy, cut down in steps: "(1.0, 0.5, 2.0) m" becomes "1.0,0.5,2.0)m",
    // the part before ")" is "1.0,0.5,2.0", and its three pieces go to echoPoint. The unit after
    // the bracket is never looked at.
    value.remove('(');
    value.remove(' ');
    return echoPoint(value.split(')', Qt::SkipEmptyParts).value(0).split(',', Qt::SkipEmptyParts), point);
}

// The last word of the words that reads as a real.
bool lastReal(const QStringList& words, double* value)
{
    // Searching from the back lets a trailing unit or remark be passed over: for "=", "0.25", "m"
    // the word "m" fails and "0.25" is taken. An empty list returns false.
    for (int w = words.size() - 1; w >= 0; --w)
        if (echoReal(words.at(w), value))
            return true;
    return false;
}

// The last word of the words that reads as a decimal integer.
bool lastInteger(const QStringList& words, qint64* value)
{
    // Same backward search as lastReal, but a word such as "2.5" is left to echoInteger to refuse,
    // and the search then goes on to the word before it.
    for (int w = words.size() - 1; w >= 0; --w)
        if (echoInteger(words.at(w), value))
            return true;
    return false;
}

// One side of a force overlap as read: zone, face and patch.
struct SOverlapSide
{
    // -1 marks a side that has not been read; readForcingData makes no item while either side
    // still has it.
    qint64 zoneId = -1;
    qint64 face = Face_Kmin;
    IVector3D minimum;
    IVector3D maximum;
};
} // namespace

// ---------------------------------------------------------------- bodies

bool CDravoSimulation::readBodyData()
{
    // Walks the section once with a current body: a "body" line makes it, and the "zone" and
    // "do.not.cut.holes.in" lines after it apply to it. Zones must exist before this runs, since
    // their names are collected here. readVertexData reads the same section for its own lines.
    const QStringList section = getGlobalLogSection(QStringLiteral("### Chimera #####"), g_sBannerEnd, QString());
    const QVector<CItem*> zones = getItemList(ItemTypeZone);
    // Positions found in zoneNames are used as indices into zones, so the two must stay in the
    // same order.
    const CEchoNames zoneNames = echoAnalyzeNames(zones, getImportIdOffset());
    const QStringList keywords{"phantom", "body", "formation", "vertex", "shape"};
    CBody* body = nullptr;
    for (const QString& line : section) {
        const QStringList parts = labelled(line);
        const QString key = keyOf(parts);
        // Any of these keywords closes the current body, so zone lines that follow a formation or
        // a phantom are not added to the body before it.
        if (keywords.contains(key))
            body = nullptr;
        if (key == QLatin1String("body")) {
            const qint64 id = createItem(ItemTypeBody, -1, false, -1, -1, 0);
            body = dynamic_cast<CBody*>(getItem(id, -1));
            if (!body)
                continue;
            // The name is the first ";" column with its blanks removed: "body: my wing; external"
            // gives "mywing".
            const QString name =
                parts.value(1).trimmed().remove(' ').remove('\t').split(';', Qt::KeepEmptyParts).value(0);
            // Both words are looked for in the full line, not just in parts.value(1), so they
            // count in whatever column they stand. When a word is absent, false is stored
            // explicitly.
            const QString whole = QString(line).remove('#');
            body->setParameter("1D.Multiblock", whole.contains(QLatin1String("multiblock")), false);
            body->setParameter("1D.External", whole.contains(QLatin1String("external")), true);
            echoSetNames(body, name, true, false);
        } else if (body && key == QLatin1String("zone")) {
            // Unlike a body name, a zone name ends at its first blank, so text after it on the
            // line is ignored.
            const QString name = parts.value(1).trimmed().split(' ', Qt::KeepEmptyParts).value(0).trimmed();
            const int position = zoneNames.find(name);
            if (position >= 0)
                body->addChild(zones.at(position)->getId(), false);
        } else if (body && key == QLatin1String("do.not.cut.holes.in")) {
            // The last ";" piece decides: only "all" on its own switches hole cutting off for the
            // body. A line that ends in a particular name leaves the parameter untouched.
            const QStringList pieces = QString(line).remove('#').split(';', Qt::SkipEmptyParts);
            if (QString(pieces.value(pieces.size() - 1)).remove(' ') == QLatin1String("all"))
                body->setParameter("1D.CutZones", false, true);
        }
    }
    // The result is true even if the section gave no body; lines that cannot be used are dropped
    // without being reported to the caller.
    return true;
}

// ---------------------------------------------------------------- formations

bool CDravoSimulation::readFormationData()
{
    // First pass: the formations and their bodies.
    const QStringList section = getGlobalLogSection(QStringLiteral("# Transformations for :  "),
                                                    QStringLiteral("###################################"), QString());
    // Only bodies that exist at this point can become children, so the bodies have to be made
    // before the formations are read.
    const QVector<CItem*> bodies = getItemList(ItemTypeBody);
    const CEchoNames bodyNames = echoAnalyzeNames(bodies, getImportIdOffset());
    // The formations made, with the names the echo gives them.
    QVector<CFormation*> formations;
    // Kept parallel to formations: entry n is the echo name of formation n. The second pass turns
    // a name's position directly into an index of formations.
    QStringList echoNames;
    CFormation* formation = nullptr;
    for (const QString& line : section) {
        QString text = line;
        if (text.contains(QLatin1String("Transformations for formation:"))) {
            // From here on text holds only the name, so the body test further down looks at the
            // name and not at the header for this line.
            text = nameAfterColon(text);
            const qint64 id = createItem(ItemTypeFormation, -1, false, -1, -1, 0);
            formation = dynamic_cast<CFormation*>(getItem(id, -1));
            if (!formation)
                continue;
            // The echo's plain "formation" is shown as "Default Formation", while echoNames keeps
            // the echo's own word because the forces section is matched against that.
            echoSetNames(formation, text == QLatin1String("formation") ? QStringLiteral("Default Formation") : text,
                         true, false);
            // Both lists grow only after the item was made and cast, which keeps their indices
            // equal when a creation fails.
            formations.append(formation);
            echoNames.append(text);
        }
        // Body lines before the first formation header, or after a header whose item could not be
        // made, have no formation to go to and are skipped.
        if (!formation)
            continue;
        if (text.contains(QLatin1String("Transformations for body:"))) {
            const int position = bodyNames.find(nameAfterColon(text));
            if (position >= 0)
                formation->addChild(bodies.at(position)->getId(), false);
        }
    }

    // Second pass: reference values. The forces section writes names without
    // blanks, so both sides are compared without them.
    CEchoNames matchNames;
    for (const QString& name : echoNames)
        matchNames.append(QString(name).remove(' '));
    // Cleared so that values ahead of the first "formation" line are not written to the last
    // formation of the first pass.
    formation = nullptr;
    for (const QString& line : getGlobalLogSection(QStringLiteral("## Forces "), g_sBannerEnd, QString())) {
        const QStringList parts = labelled(line);
        const QString key = keyOf(parts);
        if (key == QLatin1String("formation")) {
            const int position = matchNames.find(QString(parts.value(1)).remove(' '));
            // An unknown name clears the current formation, so its reference values are skipped up
            // to the next "formation" line instead of landing on the previous one.
            formation = position < 0 ? nullptr : formations.at(position);
            continue;
        }
        if (!formation)
            continue;
        // The label keeps its inner blank, unlike key: " Ref. Area " is compared as "Ref. Area",
        // where keyOf would give "Ref.Area".
        const QString label = parts.value(0).trimmed();
        const QString value = parts.value(1);
        DVector3D point;
        if (label == QLatin1String("Ref. Area")) {
            double area = 0.0;
            // A value that does not read leaves the area unset, as a length that does not read.
            if (echoReal(value.split(' ', Qt::SkipEmptyParts).value(0), &area))
                formation->setParameter("1D.RefArea", area, 999999.0);
        } else if (label == QLatin1String("Ref. Len")) {
            // point is shared by the length and point branches, so it may only be used when
            // bracketPoint has just succeeded.
            if (bracketPoint(value, &point))
                formation->setRefLength(point);
        } else if (label == QLatin1String("Ref. Point")) {
            if (bracketPoint(value, &point))
                formation->setRefPoint(point);
        }
    }
    return true;
}

// ---------------------------------------------------------------- envelopes

bool CDravoSimulation::readEnvelopeData()
{
    // Each envelope header names a zone and an index box; the lines after it name the envelope's
    // subjects. The zones, and whatever the subjects refer to, must already exist, as names are
    // looked up in the item list taken here.
    const QStringList section = getGlobalLogSection(QStringLiteral("### Legends"), g_sBannerEnd, QString());
    // All items are kept, without a filter by type, because a subject line is not tied to one
    // kind. Positions from names index this list.
    const QVector<CItem*> items = m_pItemList;
    const CEchoNames names = echoAnalyzeNames(items, getImportIdOffset());
    const QString envelopeHeader = QStringLiteral("# Envelope");
    // The envelope header is in the list too, so a malformed envelope line also ends the previous
    // envelope and its subjects are not added to the wrong one.
    const QStringList headers{"# Zone", "# Body", "# Formation", "# Phantom", envelopeHeader};
    CZone* zone = nullptr;
    qint64 envelopeId = -1;
    for (const QString& line : section) {
        bool isHeader = false;
        for (const QString& header : headers)
            isHeader = isHeader || line.startsWith(header);
        if (isHeader)
            zone = nullptr;
        if (line.startsWith(envelopeHeader)) {
            const QStringList parts = line.split(':', Qt::KeepEmptyParts);
            if (parts.size() != 2)
                continue;
            // For "# Envelope blk 1: [1,1,1 - 33,17,9]" the text between the header word and the
            // colon is " blk 1 ", looked up as "blk1".
            const int position = names.find(parts.at(0).mid(envelopeHeader.size()).remove(' '));
            // Only a zone owns envelopes.
            auto* owner = position < 0 ? nullptr : dynamic_cast<CZone*>(items.at(position));
            if (!owner)
                continue;
            // Text ahead of the bracket is ignored. Without a bracket the box is empty, splits
            // into a single piece and is refused by the count of corners.
            const int open = parts.at(1).indexOf('[');
            QString box = open < 0 ? QString() : parts.at(1).mid(open);
            box.remove('[').remove(']').remove(' ');
            // "1,1,1-33,17,9" splits into a lower and an upper corner. A minus sign on a number
            // would add a piece, so a box with negative indices is skipped.
            const QStringList corners = box.split('-', Qt::KeepEmptyParts);
            if (corners.size() != 2)
                continue;
            // Empty parts are kept so that a doubled comma changes the count: "1,,1,1" has four
            // parts and is refused rather than closed up to three.
            const QStringList lower = corners.at(0).split(',', Qt::KeepEmptyParts);
            const QStringList upper = corners.at(1).split(',', Qt::KeepEmptyParts);
            if (lower.size() != 3 || upper.size() != 3)
                continue;
            const IVector3D dimension = owner->getGridDimension();
            const qint64 bounds[3] = {dimension.i, dimension.j, dimension.k};
            qint64 low[3] = {0, 0, 0};
            qint64 high[3] = {0, 0, 0};
            bool valid = true;
            for (int d = 0; d < 3 && valid; ++d)
                valid = echoInteger(lower.at(d), &low[d]) && echoInteger(upper.at(d), &high[d]) && low[d] <= high[d] &&
                        high[d] <= bounds[d];
            if (!valid)
                continue;
            // envelopeId and zone are set together and only after all checks; the subject branch
            // needs both, and a null zone keeps it from using an old id.
            envelopeId = owner->createEnvelope(IVector3D(low[0], low[1], low[2]), IVector3D(high[0], high[1], high[2]),
                                               false);
            zone = owner;
        } else if (zone) {
            // Any other line inside an envelope is tried as a name; one that matches no item, such
            // as a remark, adds nothing.
            const int position = names.find(QString(line).remove('#').remove(' '));
            if (position >= 0 && items.at(position))
                zone->addEnvelopeSubject(envelopeId, items.at(position)->getId());
        }
    }
    return true;
}

// ---------------------------------------------------------------- force overlaps

bool CDravoSimulation::readForcingData()
{
    // Each algorithm header opens a block that collects a kept side, a removed side and two
    // optional numbers. The item is made only when the block ends, by the next header or by the
    // end of the section.
    const QStringList section = getGlobalLogSection(QStringLiteral("## Overlaps"), g_sBannerEnd, QString());
    const QVector<CItem*> zones = getItemList(ItemTypeZone);
    const CEchoNames zoneNames = echoAnalyzeNames(zones, getImportIdOffset());
    // The index in this list is the number stored as "OverlapMethod", so "force.project" is 2.
    // Reordering the list changes the stored meaning.
    const QStringList methods{"force.none", "force.overlap", "force.project", "force.seek"};
    // The order matters: index / 2 is the face's axis and index % 2 tells minimum from maximum, so
    // "jmax" at 3 is axis 1, maximum side. The index is also stored as the face.
    const QStringList faces{"imin", "imax", "jmin", "jmax", "kmin", "kmax"};
    // Compared with a whole blank-separated word, hence one entry carries its colon and the other
    // does not. The index selects pending[0] for the kept side and pending[1] for the removed one.
    const QStringList sides{"Keeping:", "Removing"};
    const QString algorithm = QStringLiteral("# Overlap Algorithm: ");

    qint64 method = -1;
    // 999999 stands for "not given" here and in logi. The exact comparison in finish works because
    // the value is assigned, never computed.
    double lmax = 999999.0;
    qint64 logi = 999999;
    SOverlapSide pending[2];
    // Builds the item from the block collected so far, through references to the variables above.
    // A block with only one usable side makes nothing, and neither does a call before the first
    // header.
    const auto finish = [&]() {
        if (pending[0].zoneId == -1 || pending[1].zoneId == -1)
            return;
        const qint64 id = createItem(ItemTypeForcing, -1, false, -1, -1, 0);
        auto* forcing = dynamic_cast<CForcing*>(getItem(id, -1));
        if (!forcing)
            return;
        for (int side = 0; side < 2; ++side)
            forcing->setZoneId(side, pending[side].zoneId, pending[side].face, pending[side].minimum,
                               pending[side].maximum);
        forcing->setParameter("OverlapMethod", method, qint64(2));
        if (lmax != 999999.0)
            forcing->setParameter("Lmax", lmax, 999999.0);
        if (logi != 999999)
            forcing->setLogi(logi);
    };

    for (QString line : section) {
        // Words are split at blanks only, so tabs must become blanks first.
        line.replace('\t', ' ');
        if (line.startsWith(QLatin1String("# Overlap Algorithm:"))) {
            // Must come before the resets below, since it still needs the previous block's sides,
            // method and numbers.
            finish();
            pending[0] = SOverlapSide();
            pending[1] = SOverlapSide();
            // An unknown algorithm gives -1, and the lines of its block are then skipped until the
            // next header.
            method = methods.indexOf(line.mid(algorithm.size()).split(' ', Qt::KeepEmptyParts).value(0));
            lmax = 999999.0;
            logi = 999999;
            continue;
        }
        if (method == -1)
            continue;
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        const int side = sides.indexOf(words.value(1));
        if (side < 0) {
            // The number is the last word of the line that reads as one.
            if (words.value(2) == QLatin1String("lmax")) {
                // Read into a local so that a line without a number leaves lmax at "not given".
                double value = 0.0;
                if (lastReal(words.mid(3), &value))
                    lmax = value;
            } else if (words.value(2) == QLatin1String("n")) {
                qint64 value = 0;
                // Only 0 to 99999 is accepted, which also keeps a read value from equalling the
                // 999999 mark.
                if (lastInteger(words.mid(3), &value) && value >= 0 && value < 100000)
                    logi = value;
            }
            continue;
        }
        // "<face>; <d>=lo,hi; <d>=lo,hi; <zone>" after the side's colon.
        const QStringList fields =
            QString(line).remove(' ').split(':', Qt::SkipEmptyParts).value(1).split(';', Qt::SkipEmptyParts);
        // "# Keeping: jmax; i=1,33; k=1,9; blk" gives the four fields "jmax", "i=1,33", "k=1,9"
        // and "blk".
        if (fields.size() != 4)
            continue;
        const int face = faces.indexOf(fields.at(0));
        const int position = zoneNames.find(fields.at(3));
        if (face < 0 || position < 0)
            continue;
        const IVector3D dimension = zones.at(position)->getGridDimension();
        const qint64 bounds[3] = {dimension.i, dimension.j, dimension.k};
        const int normal = face / 2;
        // The two ranges run along the face's other directions, in I, J, K order.
        const int along[2] = {normal == 0 ? 1 : 0, normal == 2 ? 1 : 2};
        qint64 minimum[3] = {0, 0, 0};
        qint64 maximum[3] = {0, 0, 0};
        minimum[normal] = maximum[normal] = face % 2 == 0 ? 1 : bounds[normal];
        bool valid = true;
        for (int r = 0; r < 2 && valid; ++r) {
            // The letter before "=" is not compared; the position of the range decides its axis
            // through along.
            const QStringList bounds2 =
                fields.at(1 + r).split('=', Qt::SkipEmptyParts).value(1).split(',', Qt::SkipEmptyParts);
            const int d = along[r];
            valid = bounds2.size() == 2;
            if (valid) {
                minimum[d] = bounds2.at(0).toLongLong();
                maximum[d] = bounds2.at(1).toLongLong();
                // A range that is reversed or runs past the zone's dimension refuses the whole
                // side.
                valid = 0 <= minimum[d] && minimum[d] <= maximum[d] && maximum[d] <= bounds[d];
            }
        }
        if (!valid)
            continue;
        // Written only after every check, so a refused line leaves the side as it was. A later
        // good line for the same side replaces the earlier one.
        pending[side].zoneId = zones.at(position)->getId();
        pending[side].face = face;
        pending[side].minimum = IVector3D(minimum[0], minimum[1], minimum[2]);
        pending[side].maximum = IVector3D(maximum[0], maximum[1], maximum[2]);
    }
    // No header follows the last block, so it would be lost without this call.
    finish();
    return true;
}

// ---------------------------------------------------------------- vertices

bool CDravoSimulation::readVertexData()
{
    // Owners are found by their names in the input file.
    QVector<CItem*> owners;
    // Parallel to owners, so a position found here indexes that list. Both are filled before any
    // vertex is made, which keeps the new vertices from being found as owners.
    CEchoNames ownerNames;
    for (CItem* item : m_pItemList)
        if (item->getId() > getImportIdOffset())
            if (auto* dravo = dynamic_cast<CDravoItem*>(item)) {
                // Only items above the import id offset are taken, so an item of the same name
                // from before this reading cannot become the owner.
                owners.append(item);
                ownerNames.append(dravo->getNameInFile(-1));
            }
    const QStringList section = getGlobalLogSection(QStringLiteral("### Chimera #####"), g_sBannerEnd, QString());
    for (const QString& line : section) {
        const QStringList parts = QString(line).remove('#').trimmed().split(':', Qt::SkipEmptyParts);
        if (keyOf(parts) != QLatin1String("vertex"))
            continue;
        const QStringList fields = parts.value(1).split(';', Qt::SkipEmptyParts);
        // A line such as "vertex: tip; wing; [1.0, 2.0, 0.5]" has exactly name, owner and
        // position.
        if (fields.size() != 3)
            continue;
        const QString name = QString(fields.at(0)).remove(' ');
        const QString owner = QString(fields.at(1)).remove(' ');
        DVector3D position;
        // The position is read before the item is created, so a line with a bad point leaves no
        // half-filled vertex behind.
        if (!echoPoint(QString(fields.at(2)).remove('[').remove(']').split(',', Qt::SkipEmptyParts), &position))
            continue;
        const qint64 id = createItem(ItemTypeVertex, -1, false, -1, -1, 0);
        auto* vertex = dynamic_cast<CVertex*>(getItem(id, -1));
        if (!vertex)
            continue;
        vertex->setName(name, 0);
        vertex->setAnalyzeName(name);
        vertex->setXYZ(position);
        const int found = ownerNames.find(owner);
        // A vertex with an unknown owner is still kept; it is just not added to a parent here.
        if (found >= 0)
            owners.at(found)->addChild(id, false);
    }
    return true;
}

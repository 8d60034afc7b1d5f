// CDravoSimulation: phantom shapes from the configuration echo.
//
// A block of the chimera section reads
//   # phantom: <name>; <parent>        (or "# shape: <name>")
//   # cut.holes.in: <item>; <item>     (any number of lines)
//   # do.not.cut.holes.in: ...         (any number of lines)
//   # <kind> <kill|revive> <inside|outside>
//   # <key> = <value>                  (the kind's parameters, one a line)
// where a region gives bound lines "# x < 2.5", "# y > -1" instead, and a fan
// point lines "np=<point>" followed by its "span" line.

#include "modules/dravo/model/CDravoSimulation.h"

#include "modules/dravo/model/CCylinderPhantom.h"
#include "modules/dravo/model/CEllipsePhantom.h"
#include "modules/dravo/model/CEllipsoidPhantom.h"
#include "modules/dravo/model/CFanPhantom.h"
#include "modules/dravo/model/CRegionPhantom.h"
#include "modules/dravo/model/CVertex.h"
#include "modules/dravo/echo/DravoEchoText.h"

#include <QPointF>

namespace
{
// The line without "#", split at blanks.
QStringList wordsOf(const QString& line)
{
    // SkipEmptyParts collapses runs of blanks, so "#  phantom: a; b" gives "phantom:", "a;" and
    // "b". The punctuation stays on the words, which is why the header test compares with
    // "phantom:" including the colon.
    return QString(line).remove('#').split(' ', Qt::SkipEmptyParts);
}

// The key of a "key: ..." line: the part before ":" without "#" and blanks.
QString keyOf(const QString& line)
{
    // A line without ":" comes back whole, less "#" and blanks, and an empty line gives an empty
    // key, so neither is taken for a cut line.
    return QString(line).remove('#').split(':', Qt::SkipEmptyParts).value(0).remove(' ');
}

// Looks at x alone, because a plain number from extractPhantomData travels in x with y and z at
// zero.
bool isSet(const DVector3D& value)
{
    return value.x != 999999.0;
}
} // namespace

// Reads one "key = value" line into a vector: a point fills x, y and z, a number only x. A wrong
// key, a missing value or unreadable text gives g_EchoUnset, which the caller tests with isSet.
DVector3D CDravoSimulation::extractPhantomData(const QString& key, const QString& line, bool isPoint,
                                               const CEchoNames& names, const QVector<qint64>& ids) const
{
    // Exactly two parts are required, so an empty value or a second "=" with text after it rejects
    // the line. Blanks are removed from the key only; the value keeps its own.
    const QStringList parts = QString(line).remove('#').split('=', Qt::SkipEmptyParts);
    if (parts.size() != 2 || QString(parts.at(0)).remove(' ') != key)
        return g_EchoUnset;
    double number = 0.0;
    if (!isPoint)
        return echoReal(parts.at(1), &number) ? DVector3D(number, 0.0, 0.0) : g_EchoUnset;
    // A point names a vertex of the reading, exactly as written, or gives x, y, z.
    const int position = names.find(parts.at(1));
    // Once the text matches an item name, that item decides: if it is no vertex the result is
    // unset, and the text is not tried as coordinates.
    if (position >= 0) {
        const auto* vertex = dynamic_cast<const CVertex*>(getItem(ids.value(position, -1), -1));
        return vertex && vertex->getItemType() == ItemTypeVertex ? vertex->getXYZ() : g_EchoUnset;
    }
    DVector3D point;
    return echoPoint(parts.at(1).split(',', Qt::SkipEmptyParts), &point) ? point : g_EchoUnset;
}

// Applies the "init" lines of a shape's disturbance section as parameters of the phantom. The
// section is looked up by analyze name, so that name must be set before the call.
void CDravoSimulation::readShapeInitData(qint64 itemId)
{
    auto* phantom = dynamic_cast<CPhantom*>(getItem(itemId, -1));
    if (!phantom)
        return;
    const QStringList section = getGlobalLogSection(
        QStringLiteral("## Disturbances %1 ##").arg(phantom->getAnalyzeName()), QStringLiteral("#############"),
        QString());
    for (const QString& line : section) {
        const QStringList parts = QString(line).remove('#').split(':', Qt::SkipEmptyParts);
        if (QString(parts.value(0)).remove(' ') != QLatin1String("init"))
            continue;
        // Each "key = value" between commas stands alone: in "init: a = 1.5, b, c = 2" the middle
        // piece has one side and is skipped, while the other two are still tried.
        for (const QString& assignment : parts.value(1).split(',', Qt::SkipEmptyParts)) {
            const QStringList sides = assignment.split('=', Qt::SkipEmptyParts);
            if (sides.size() != 2)
                continue;
            // The echo's key is translated to a parameter name first; a key for which this gives
            // an empty name is ignored.
            const QString name = getBCParameterName(QString(sides.at(0)).remove(' '));
            const QString value = QString(sides.at(1)).remove(' ');
            double number = 0.0;
            if (!name.isEmpty() && !value.isEmpty() && echoReal(value, &number))
                phantom->setParameter(name, number);
        }
    }
}

bool CDravoSimulation::readPhantomData()
{
    // Parents by their names in the input file, points and subjects by analyze
    // name; both among the items of the reading made before any phantom.
    QVector<CItem*> parents;
    // The four lists are filled together, one entry per item, so an index found in parentNames is
    // valid in parents and one found in names is valid in ids.
    CEchoNames parentNames;
    CEchoNames names;
    QVector<qint64> ids;
    for (CItem* item : m_pItemList)
        if (item->getId() > getImportIdOffset())
            if (auto* dravo = dynamic_cast<CDravoItem*>(item)) {
                parents.append(item);
                parentNames.append(dravo->getNameInFile(-1));
                names.append(dravo->getAnalyzeName());
                ids.append(item->getId());
            }

    // The position in this list is the kind number: it is compared with PhantomKindRegion and
    // PhantomKindFan, picks the row of parameterLines and goes to createItem. A new kind needs its
    // place in both lists.
    const QStringList kinds{"region", "ellipse", "ellipsoid", "cylinder", "fan.cylinder"};
    // The parameter lines of the kinds with a fixed list: key and whether it is a point.
    const QVector<QVector<QPair<QString, bool>>> parameterLines = {
        {},
        {{"a1", true}, {"a2", true}, {"b", false}, {"span", false}},
        {{"a1", true}, {"a2", true}, {"b", false}},
        {{"c1", true}, {"c2", true}, {"rmax1", false}, {"rmax2", false}, {"rmin1", false}, {"rmin2", false}},
        {}};

    const QStringList section = getGlobalLogSection(QStringLiteral("## Chimera"), QStringLiteral("#############"),
                                                    QString());
    const int count = section.size();
    int index = 0;
    // Every pass moves index forward by at least one line, also for a rejected block, so the loop
    // ends.
    while (index < count) {
        const QStringList header = wordsOf(section.at(index));
        const QString headerWord = header.value(0);
        if (headerWord != QLatin1String("phantom:") && headerWord != QLatin1String("shape:")) {
            ++index;
            continue;
        }
        const bool isShape = headerWord == QLatin1String("shape:");
        const QString name = QString(section.at(index))
                                 .remove('#')
                                 .split(':', Qt::SkipEmptyParts)
                                 .value(1)
                                 .split(';', Qt::SkipEmptyParts)
                                 .value(0)
                                 .remove(' ');
        // last() needs a non-empty list, which the match on the header word has already secured.
        const QString parentWord = header.last();

        int next = index + 1;
        // Only the names on the cut lines are collected. They are looked up after the phantom
        // exists, so a block that is dropped leaves no trace of them.
        QStringList subjects;
        while (next < count && keyOf(section.at(next)) == QLatin1String("cut.holes.in")) {
            subjects += QString(section.at(next)).remove('#').split(':', Qt::SkipEmptyParts).value(1).split(';', Qt::SkipEmptyParts);
            ++next;
        }
        // These lines are stepped over without being stored, so that the kind line is found behind
        // them.
        while (next < count && keyOf(section.at(next)) == QLatin1String("do.not.cut.holes.in"))
            ++next;
        // Without a kind only the cut lines are used up.
        index = next;
        // value() gives an empty string past the end of the section, so a block cut short there
        // has no kind and is dropped.
        const QStringList kindWords = wordsOf(section.value(next));
        const int kind = kinds.indexOf(kindWords.value(0));
        if (kind < 0)
            continue;
        // Any word other than "kill", or none, selects list 1; likewise anything but "inside"
        // counts as external.
        const qint64 list = kindWords.value(1) == QLatin1String("kill") ? 0 : 1;
        const bool external = kindWords.value(2) != QLatin1String("inside");

        // The kind's values; a block that lacks one yields no phantom.
        QVector<DVector3D> values;
        QVector<DVector3D> points;
        // Both corners start unset, and each bound line fills one component: "x < 2.5" sets
        // upper.x and "y > -1" sets lower.y. Directions without a line keep the unset value, and a
        // repeated bound overwrites the earlier one.
        DVector3D lower = g_EchoUnset;
        DVector3D upper = g_EchoUnset;
        bool valid = true;
        int line = next + 1;
        if (kind == PhantomKindRegion) {
            for (; line < count; ++line) {
                const QString text = QString(section.at(line)).remove('#');
                const bool below = text.contains('<');
                // A line with neither sign is the normal end of the region, not an error, so a
                // region without bounds is still created.
                if (!below && !text.contains('>'))
                    break;
                const QStringList sides = text.split(below ? '<' : '>', Qt::SkipEmptyParts);
                const int axis = sides.size() == 2 ? QStringList({"x", "y", "z"}).indexOf(QString(sides.at(0)).remove(' '))
                                                   : -1;
                double value = 0.0;
                // An unknown axis or unreadable number discards the whole region, and the scan
                // goes on from this line.
                if (axis < 0 || !echoReal(QString(sides.at(1)).remove(' '), &value)) {
                    valid = false;
                    break;
                }
                DVector3D& bound = below ? upper : lower;
                (axis == 0 ? bound.x : (axis == 1 ? bound.y : bound.z)) = value;
            }
            index = line;
        } else if (kind == PhantomKindFan) {
            // An unreadable point stops the loop on its own line. That line is then tried as the
            // span, fails on its key, and so makes the fan invalid.
            for (; line < count && section.at(line).contains(QLatin1String("np=")); ++line) {
                const DVector3D point = extractPhantomData(QStringLiteral("np"), section.at(line), true, names, ids);
                if (!isSet(point))
                    break;
                points.append(point);
            }
            // The line that ended the points holds the span.
            values.append(extractPhantomData(QStringLiteral("span"), section.value(line), false, names, ids));
            valid = points.size() >= 3 && isSet(values.last());
            index = valid ? line + 1 : line;
        } else {
            // The lines must stand in exactly the listed order. Reading continues after a failure,
            // and lines past the end of the section count as unset.
            for (const auto& parameter : parameterLines.at(kind)) {
                values.append(extractPhantomData(parameter.first, section.value(line++), parameter.second, names, ids));
                valid = valid && isSet(values.last());
            }
            // On failure index stays at the kind line, so a header among the lines just tried is
            // still found as the start of the next block.
            if (valid)
                index = line;
        }
        if (!valid)
            continue;

        // The item is created only now that all values are known, so an incomplete block leaves no
        // half-filled phantom behind.
        const qint64 id = createItem(ItemTypePhantom, kind, false, -1, -1, 0);
        auto* phantom = dynamic_cast<CPhantom*>(getItem(id, -1));
        if (!phantom)
            continue;
        // From here on values is read by position, in the order of the kind's row in
        // parameterLines; changing a row means changing the indices below.
        if (auto* region = dynamic_cast<CRegionPhantom*>(phantom)) {
            region->setStartPoint(lower);
            region->setEndPoint(upper);
        } else if (auto* ellipse = dynamic_cast<CEllipsePhantom*>(phantom)) {
            ellipse->setA1(values.at(0));
            ellipse->setA2(values.at(1));
            ellipse->setB(values.at(2).x);
            ellipse->setSpan(values.at(3).x);
        } else if (auto* ellipsoid = dynamic_cast<CEllipsoidPhantom*>(phantom)) {
            ellipsoid->setA1(values.at(0));
            ellipsoid->setA2(values.at(1));
            ellipsoid->setB(values.at(2).x);
        } else if (auto* cylinder = dynamic_cast<CCylinderPhantom*>(phantom)) {
            cylinder->setP0(values.at(0));
            cylinder->setP1(values.at(1));
            // Each radius pair is (rmin, rmax), although the echo lists both rmax lines first.
            // With rmax1 = 3 and rmin1 = 1, values.at(2).x is 3 and values.at(4).x is 1, giving
            // (1, 3).
            cylinder->setR0(QPointF(values.at(4).x, values.at(2).x), true);
            cylinder->setR1(QPointF(values.at(5).x, values.at(3).x), true);
        } else if (auto* fan = dynamic_cast<CFanPhantom*>(phantom)) {
            fan->setPointList(points);
            fan->setSpan(values.at(0).x);
        }

        phantom->setName(name, 0);
        // Must come before readShapeInitData, which finds its section by this name.
        phantom->setAnalyzeName(name);
        phantom->setParameter("External", external, false);
        phantom->setParameter("IsShape", isShape, false);
        if (isShape)
            readShapeInitData(id);
        // Without a matching parent the phantom is kept and simply not added to any item here.
        const int parent = parentNames.indexOf(parentWord);
        if (parent >= 0)
            parents.at(parent)->addChild(id, false);
        // Splitting at ";" leaves blanks around the names, so they are removed before the search.
        // Names that are not found are skipped; phantoms made in this loop are never found, since
        // names was filled before it.
        for (QString subject : subjects) {
            subject.remove(' ');
            const int found = names.find(subject);
            if (found >= 0)
                phantom->addSubjectData(ids.at(found), list);
        }
    }
    // A missing section or rejected blocks are no failure; the result is true in every case.
    return true;
}

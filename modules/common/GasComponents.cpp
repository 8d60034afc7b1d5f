/*
 * Keeps one program-wide list of gas component names and two index lists into it, filled from a
 * species file. The getters run the extraction when none has run yet, and the path and
 * embedded-file forms all end in the device form, which rebuilds the three lists together. The
 * reaction reader then turns species names into positions in that list.
 */
#include "modules/common/GasComponents.h"

#include "framework/IPrompt.h"
#include "modules/common/CommonResources.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace
{
QStringList& componentNames()
{
    // A function-local static is made at the first call, so it can be used during the start of the
    // program too.
    static QStringList list;
    return list;
}

QVector<qint64>& component5Species()
{
    static QVector<qint64> list;
    return list;
}

QVector<qint64>& component11Species()
{
    static QVector<qint64> list;
    return list;
}

// Whether an extraction ran (successful or not); the getters fill the lists once otherwise.
bool& extracted()
{
    static bool done = false;
    return done;
}

void fillOnFirstUse()
{
    if (!extracted())
        ExtractYuVOComponents();
}

// The eleven names that always open the list, in this order.
const QStringList& reservedNames()
{
    static const QStringList list{"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"};
    return list;
}

// The species a token of a reaction names: the token after the longest leading
// prefix that reads as an integer ("10N2" names N2, "+2O" stays whole).
QString speciesOfToken(const QString& token)
{
    // For "10N2" the prefixes "1" and "10" read as integers and "10N" does not, so length ends at
    // 2 and "N2" is left. In "+2O" the lone "+" already fails, so nothing is cut.
    int length = 0;
    bool ok = true;
    while (length < token.size() && ok)
    {
        token.left(length + 1).toLongLong(&ok, 10);
        if (ok)
            ++length;
    }
    return token.mid(length);
}

void clearComponents()
{
    componentNames().clear();
    component5Species().clear();
    component11Species().clear();
}

void reportReadError()
{
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("GasComponents", "Read Error"),
                     QStringLiteral("Failed to load YuVO components"), PromptButton::Ok);
}
}

QString getSpeciesFilePath()
{
    return QStringLiteral(":/modules/common/files/thermo.inp");
}

void ExtractYuVOComponents()
{
    initCommonResources();
    ExtractYuVOComponents(getSpeciesFilePath());
}

void ExtractYuVOComponents(const QString& path)
{
    QFile file(path);
    ExtractYuVOComponents(file);
}

void ExtractYuVOComponents(QIODevice& device)
{
    // A second run starts afresh, so no list ever holds two copies.
    clearComponents();
    // Set before the device is opened, so a file that cannot be read is reported once and not
    // again at every getter.
    extracted() = true;
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        reportReadError();
        return;
    }

    // The reserved names go in first, which fixes their positions at 0 to 10 whatever order the
    // file has.
    QStringList names = reservedNames();
    QTextStream in(&device);
    QString line;
    while (in.readLineInto(&line))
    {
        if (line.endsWith('\r'))
            line.chop(1);
        // Only a line that starts with a name in its first column opens a species; indented lines
        // belong to no name of their own.
        if (line.isEmpty() || line.startsWith(' ') || line.startsWith("END") || line.startsWith('-'))
            continue;
        const QString name = line.section(' ', 0, 0);
        // The reserved names are in the list already; adding them again would shift the positions
        // of the names that follow.
        if (name.contains(',') || reservedNames().contains(name))
            continue;
        names << name;
    }

    componentNames() = names;
    for (int i = 0; i < 5; ++i)
        component5Species() << names.indexOf(reservedNames().at(i));
    for (const QString& name : reservedNames())
        component11Species() << names.indexOf(name);
}

const QStringList& getComponentNameList()
{
    // The caller gets a reference to the shared list, so a later extraction changes what it sees.
    fillOnFirstUse();
    return componentNames();
}

const QVector<qint64>& getComponent5Species()
{
    fillOnFirstUse();
    return component5Species();
}

const QVector<qint64>& getComponent11Species()
{
    fillOnFirstUse();
    return component11Species();
}

QVector<qint64> ExtractReactionSpecies(QIODevice& device, qint64 maxBytes, qint64 maxLine)
{
    QVector<qint64> species;
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly | QIODevice::Text))
        return species;
    const QStringList& names = getComponentNameList();
    qint64 read = 0;
    bool skipping = false;
    while (!device.atEnd() && read < maxBytes)
    {
        // The extra byte leaves room for the line end: a line of exactly maxLine bytes still
        // arrives with its newline and counts as whole.
        const QByteArray bytes = device.readLine(qMin(maxLine, maxBytes - read) + 1);
        if (bytes.isEmpty())
            break;
        read += bytes.size();
        // The rest of an over-long line is no reaction either.
        const bool whole = bytes.endsWith('\n') || device.atEnd();
        // The last piece of an over-long line ends in a newline and looks whole, so the flag from
        // the piece before is needed to drop it.
        const bool skip = skipping || !whole;
        skipping = !whole;
        if (skip)
            continue;
        const QStringList pieces = QString::fromUtf8(bytes).trimmed().split('|', Qt::SkipEmptyParts);
        if (pieces.size() != 2)
            continue;
        for (const QString& token : pieces.first().split(' ', Qt::SkipEmptyParts))
        {
            // A token that names no component gives -1 and is passed over.
            const int id = names.indexOf(speciesOfToken(token));
            if (id >= 0 && !species.contains(id))
                species << id;
        }
    }
    return species;
}

// CDravoSimulation: reading a solver's configuration echo ("global.log"), its
// section lookup, and the import that rebuilds items from it.
//
// The solver restates the configuration it read as "#" lines of "global.log",
// once per execution in the run directory. Only the last execution's echo is
// kept: an "# Execution H-hour:" line starts it afresh, a "##### Execution #####"
// line ends it, and rule lines ("#" with "---") and plain output are dropped.

#include "modules/dravo/model/CDravoSimulation.h"

#include "core/RegularFile.h"
#include "framework/FileChecks.h"
#include "framework/IPrompt.h"
#include "modules/dravo/model/CZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace
{
// Both markers may stand anywhere in a line that begins with "#". The start line itself is kept in
// the echo, the end line is not.
const char* const g_sExecutionStart = "# Execution H-hour:";
const char* const g_sExecutionEnd = "##### Execution #####";
} // namespace

void CDravoSimulation::reportUnreadableGlobalLog(const QString& path, const QString& why) const
{
    // Without a path there is no file to name, and the reason is then left out as well.
    const QString text = QCoreApplication::translate("Dravo", "Failed to open global.log file for reading");
    showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Read File"),
                path.isEmpty() ? text : RegularFile::withPath(text, path, why));
}

QString CDravoSimulation::globalLogEncodingProblem(const QByteArray& start)
{
    // The solver writes 8-bit text: a byte order mark of a wider encoding, or a zero byte, is none.
    const struct
    {
        // The four-byte marks must stay ahead of the two-byte ones: FF FE 00 00 also begins with
        // FF FE and would otherwise be named UTF-16. The length is stored because some marks
        // contain zero bytes, where a plain C string would end.
        const char* mark;
        int length;
        const char* name;
    } marks[] = {{"\xFF\xFE\x00\x00", 4, "UTF-32 (little-endian)"},
                 {"\x00\x00\xFE\xFF", 4, "UTF-32 (big-endian)"},
                 {"\xFF\xFE", 2, "UTF-16 (little-endian)"},
                 {"\xFE\xFF", 2, "UTF-16 (big-endian)"}};
    for (const auto& mark : marks)
        if (start.startsWith(QByteArray(mark.mark, mark.length)))
            return QCoreApplication::translate("Dravo", "it is %1 text (it begins with the byte order mark of "
                                                        "that encoding), where the solver writes 8-bit text")
                .arg(QLatin1String(mark.name));
    return QString();
}

// ---------------------------------------------------------------- reading

bool CDravoSimulation::readGlobalLogLocally(const QString& path)
{
    // The old echo goes first, so a read that fails leaves an empty echo rather than the lines of
    // an earlier file.
    m_sGlobalLogLineList.clear();
    m_nGlobalLogLineNumbers.clear();
    m_nGlobalLogCutLine = 0;
    m_sGlobalLogPath.clear();
    QString fileName = path;
    if (fileName.isEmpty()) {
        const QString directory = getDirectory();
        // Without a directory "%1/global.log" would name a file at the root.
        if (!directory.isEmpty()) {
            // This changes the current directory of the whole process, and it stays changed after
            // the return.
            QDir::setCurrent(directory);
            fileName = QStringLiteral("%1/global.log").arg(directory);
        }
    }
    // Only a regular file is opened: a pipe would wait for a writer, a device never end.
    QFile file(fileName);
    // Set before anything can fail, so every early return below counts as already reported. Only a
    // read that reaches the end clears it, which lets importGlobalLog tell a failed read from a
    // file without an echo and avoid a second message.
    m_bGlobalLogReported = true;
    QString why;
    if (!RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Text, &why)) {
        reportUnreadableGlobalLog(fileName, why);
        return false;
    }
    m_sGlobalLogFolder = QFileInfo(fileName).absolutePath();
    m_sGlobalLogPath = QFileInfo(fileName).absoluteFilePath();
    const auto refuseEncoding = [this, &fileName](const QString& problem) {
        m_sGlobalLogLineList.clear();
        m_nGlobalLogLineNumbers.clear();
        showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Read File"),
                    RegularFile::withPath(QCoreApplication::translate("Dravo", "Failed to read global.log"),
                                          QFileInfo(fileName).absoluteFilePath(),
                                          QCoreApplication::translate("Dravo", "the file is not a text in the "
                                                                               "expected encoding: %1")
                                              .arg(problem)));
        return false;
    };
    // Peeking leaves the read position alone, so the stream still gets these bytes.
    const QString marked = globalLogEncodingProblem(file.peek(4));
    if (!marked.isEmpty())
        return refuseEncoding(marked);
    // The solver ends every line; a file that does not end in a line feed was cut short.
    bool endsInLineFeed = true;
    // The last byte is looked at directly, and the position must go back to 0 before the stream is
    // set up, or reading would start at the end. An empty file counts as properly ended.
    if (file.size() > 0 && file.seek(file.size() - 1)) {
        char last = 0;
        endsInLineFeed = file.getChar(&last) && last == '\n';
        file.seek(0);
    }

    QTextStream stream(&file);
    // Set from an end line until the next start line. It begins as false, so "#" lines ahead of
    // the first start line are collected too, until a start line throws them away.
    bool skip = false;
    QString line;
    int number = 0;
    while (stream.readLineInto(&line)) {
        // Dropped lines are counted as well, so a stored number is the line's place in the file
        // and not in the kept list.
        ++number;
        // Tested before the "#" filter, so a zero byte in plain output refuses the file too.
        if (line.contains(QChar(0)))
            return refuseEncoding(QCoreApplication::translate("Dravo", "line %1 holds a zero byte, which 8-bit text "
                                                                       "never does (it may be UTF-16 text without a "
                                                                       "byte order mark)")
                                      .arg(number));
        if (!line.startsWith('#') || line.contains(QLatin1String("---")))
            continue;
        // For the lines start, A, end, B, start, C the result is the second start line and C: B is
        // skipped, and the second start clears what the first execution left. The text and number
        // lists must be cleared and appended together, since they are matched by index.
        if (line.contains(QLatin1String(g_sExecutionStart))) {
            m_sGlobalLogLineList.clear();
            m_nGlobalLogLineNumbers.clear();
        } else if (skip) {
            continue;
        }
        if (line.contains(QLatin1String(g_sExecutionEnd))) {
            skip = true;
            continue;
        }
        m_sGlobalLogLineList.append(line);
        m_nGlobalLogLineNumbers.append(number);
        // While skipping, only a start line gets this far, so reaching this point means a new
        // execution has begun.
        skip = false;
    }
    // The cut matters only when the file's last line is also the last one kept. If the file breaks
    // off in plain output after the echo, the cut line stays 0 and no problem is raised.
    if (!endsInLineFeed && !m_nGlobalLogLineNumbers.isEmpty() && m_nGlobalLogLineNumbers.last() == number)
        m_nGlobalLogCutLine = number;
    // A file that was read is told by the caller when it holds no echo.
    m_bGlobalLogReported = false;
    // False also covers a file that opened well but held no echo; the reported flag tells the two
    // cases apart.
    return !m_sGlobalLogLineList.isEmpty();
}

// ---------------------------------------------------------------- sections

QStringList CDravoSimulation::getGlobalLogSection(const QString& start, const QString& end,
                                                  const QString& secondEnd) const
{
    // An empty marker is contained in every line and would end the section at once, so it is
    // dropped. With both empty, the section runs to the end of the echo.
    QStringList ends;
    for (const QString& marker : {end, secondEnd})
        if (!marker.isEmpty())
            ends.append(marker);
    return getGlobalLogSection(start, ends, QStringList());
}

QStringList CDravoSimulation::getGlobalLogSection(const QString& start, const QStringList& ends,
                                                  const QStringList& exceptions) const
{
    const QPair<int, int> range = globalLogSectionRange(start, ends, exceptions);
    // The range is half open, so a missing start gives length 0 and an empty list.
    return m_sGlobalLogLineList.mid(range.first, range.second - range.first);
}

QPair<int, int> CDravoSimulation::globalLogSectionRange(const QString& start, const QStringList& ends,
                                                        const QStringList& exceptions) const
{
    const int count = m_sGlobalLogLineList.size();
    int first = 0;
    while (first < count && !m_sGlobalLogLineList.at(first).contains(start))
        ++first;
    // Steps past the start line, which is not part of its section. With the start at index 3 and
    // an end marker at index 7 the range is (4, 7), three lines. When the start is not found,
    // first is already the line count, and the cap keeps it there.
    first = qMin(first + 1, count);
    return qMakePair(first, globalLogSectionEnd(first, ends, exceptions));
}

int CDravoSimulation::globalLogSectionEnd(int first, const QStringList& ends, const QStringList& exceptions) const
{
    const auto holdsAny = [](const QString& line, const QStringList& markers) {
        for (const QString& marker : markers)
            if (line.contains(marker))
                return true;
        return false;
    };
    const int count = m_sGlobalLogLineList.size();
    int end = first;
    while (end < count) {
        const QString& line = m_sGlobalLogLineList.at(end);
        // An exception outweighs an end marker: a line holding both stays in the section. The line
        // at first is tested as well, so a section can be empty.
        if (!ends.isEmpty() && holdsAny(line, ends) && !holdsAny(line, exceptions))
            break;
        ++end;
    }
    return end;
}

QString CDravoSimulation::getGlobalLogContainLine(const QString& text) const
{
    // The first match wins and comes back whole and untrimmed; no match gives an empty string.
    for (const QString& line : m_sGlobalLogLineList)
        if (line.contains(text))
            return line;
    return QString();
}

// A binary search, so the list must be sorted in QString's own case-sensitive order. The result is
// a position, not proof of a match: it can equal the list's size, so callers must check the bound
// and the entry before using it. An empty list gives 0.
qint64 CDravoSimulation::searchPrefixStartIndex(const QString& prefix, const QStringList& list, qint64 low,
                                                qint64 high) const
{
    // Bounds outside the list would read past it.
    low = qMax<qint64>(low, 0);
    high = qMin<qint64>(high, qint64(list.size()) - 1);
    for (;;) {
        if (low > high)
            return high + 1;
        const QString& lowEntry = list.at(int(low));
        if (lowEntry.startsWith(prefix))
            return low;
        if (high == low + 1)
            return high;
        if (prefix < lowEntry)
            return low;
        const QString& highEntry = list.at(int(high));
        if (!highEntry.startsWith(prefix) && prefix > highEntry)
            return high + 1;
        // Here high is at least low + 2, so mid lies strictly between them and each round narrows
        // the range. For a1, b1, b2, c1 and prefix b, mid is 1 and high moves to 1; the next round
        // finds the bounds adjacent and returns 1, the first entry with that prefix.
        const qint64 mid = (low + high) / 2;
        const QString& midEntry = list.at(int(mid));
        if (midEntry.startsWith(prefix) || prefix <= midEntry)
            high = mid;
        else
            low = mid;
    }
}

// ---------------------------------------------------------------- lines that cannot be read

SEchoProblem CDravoSimulation::echoProblem(int index, const QString& problem, bool isBoundaryCondition) const
{
    SEchoProblem found;
    // The index counts kept lines, not lines of the file. Looking it up with value() turns an
    // index out of range into line number 0 and an empty text instead of a failed access.
    found.lineNumber = m_nGlobalLogLineNumbers.value(index);
    found.line = m_sGlobalLogLineList.value(index);
    found.problem = problem;
    found.isBoundaryCondition = isBoundaryCondition;
    return found;
}

QVector<SEchoProblem> CDravoSimulation::findGlobalLogProblems(bool import) const
{
    QVector<SEchoProblem> problems;
    findZoneSectionProblems(import, &problems);
    findOutputSectionProblems(&problems);
    // The line the file ends in: whatever else it lacks, it was cut.
    if (m_nGlobalLogCutLine > 0) {
        // A problem already found on the cut line is replaced rather than joined by a second one,
        // because the missing rest of the line is the better explanation.
        const auto cut = std::find_if(problems.begin(), problems.end(), [this](const SEchoProblem& p) {
            return p.lineNumber == m_nGlobalLogCutLine;
        });
        // The last index is the right one, since a cut is recorded only for the last kept line.
        const SEchoProblem problem = echoProblem(
            m_nGlobalLogLineNumbers.size() - 1,
            QCoreApplication::translate("Dravo", "the file ends in the middle of this line: expected the rest of "
                                                 "the line and its line feed (the file is cut short)"),
            false);
        if (cut != problems.end())
            *cut = problem;
        else
            problems.append(problem);
    }
    // The zone and output checks were appended one after the other, so sorting brings their
    // findings into file order. Being stable, it keeps zone findings ahead of output findings on
    // the same line.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SEchoProblem& a, const SEchoProblem& b) { return a.lineNumber < b.lineNumber; });
    return problems;
}

// True means the caller may go on using the echo. A single refusing problem makes it false
// whatever tellLeftOut says; that switch only decides whether lines that do not refuse are listed
// in a warning.
bool CDravoSimulation::reportGlobalLogProblems(bool import, const QString& consequence, bool tellLeftOut) const
{
    const QVector<SEchoProblem> problems = findGlobalLogProblems(import);
    const QString file = QDir::toNativeSeparators(m_sGlobalLogPath);
    // The problems are sorted by line, so this is the refusing line that comes first in the file.
    const auto refusing = std::find_if(problems.begin(), problems.end(), [](const SEchoProblem& p) {
        return p.refuses;
    });
    if (refusing == problems.end()) {
        if (problems.isEmpty() || !tellLeftOut)
            return true;
        QStringList text{QCoreApplication::translate("Dravo", "Lines of %1 that cannot be read were left out:")
                             .arg(file)};
        for (const SEchoProblem& problem : problems)
            text << QCoreApplication::translate("Dravo", "line %1: %2")
                        .arg(QString::number(problem.lineNumber), problem.problem)
                 << problem.line.trimmed();
        showMessage(PromptWarning, QCoreApplication::translate("Dravo", "Configuration Echo"), text.join('\n'));
        return true;
    }
    QStringList text;
    text << (refusing->isBoundaryCondition
                 ? QCoreApplication::translate("Dravo", "Failed to extract boundary condition data")
                 : QCoreApplication::translate("Dravo", "Failed to read the configuration echo"));
    // All three values go in with one arg call, so a "%2" inside the file's path is not taken for
    // a placeholder.
    text << QCoreApplication::translate("Dravo", "%1, line %2: %3")
                .arg(file, QString::number(refusing->lineNumber), refusing->problem);
    text << refusing->line.trimmed();
    // The count covers every other problem, including those that would not refuse by themselves: 5
    // problems are told as this one and 4 more.
    if (problems.size() == 2)
        text << QCoreApplication::translate("Dravo", "One more line cannot be read either.");
    else if (problems.size() > 2)
        text << QCoreApplication::translate("Dravo", "%1 more lines cannot be read either.").arg(problems.size() - 1);
    text << consequence;
    showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Analyze Error"), text.join('\n'));
    return false;
}

// ---------------------------------------------------------------- import

void CDravoSimulation::readEchoItems(bool analysed)
{
    // Zones are not read here; importGlobalLog reads them beforehand. Nothing in this sequence
    // stops it, so whatever must refuse an echo has to be found before the call. Legend data is
    // read only for an analysed echo, which an import is not.
    readBodyData();
    readFormationData();
    readEnvelopeData();
    readForcingData();
    readVertexData();
    readPhantomData();
    readTransformationData(analysed);
    if (analysed)
        readLegendData();
    readSolverData();
    readDragSideLiftDirection();
}

bool CDravoSimulation::importGlobalLog(const QString& path)
{
    const QFileInfo info(path);
    // Checked before the current directory is changed, so a path refused here leaves the directory
    // as it was.
    const QString notRegular = RegularFile::problem(path);
    if (!notRegular.isEmpty()) {
        reportUnreadableGlobalLog(path, notRegular);
        return false;
    }
    // Relative grid files of the echo lie beside it.
    QDir::setCurrent(info.absolutePath());
    // Zones naming the same grid file look it up on disk once.
    const FileChecks::CScope files;
    if (!readGlobalLogLocally(info.absoluteFilePath())) {
        // A file that could not be opened or read has been reported by the read.
        if (!m_bGlobalLogReported)
            showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Import Global Log"),
                        QCoreApplication::translate("Dravo", "The selected file does not hold a configuration echo "
                                                             "of the solver"));
        return false;
    }
    // A line the readers cannot read refuses the whole echo: nothing of it is taken.
    if (!reportGlobalLogProblems(true,
                                 QCoreApplication::translate("Dravo", "Nothing of the file was imported.")))
        return false;
    // Reading zones can still fail after the problem check has passed, and the import then ends
    // before any other item is read.
    if (!readZoneData(true))
        return false;
    readEchoItems(false);

    resolveGridIssues();

    // The loop runs over a copy, so a change to the item list during clamping cannot disturb it.
    // It covers the whole list, including items that were there before the import.
    for (CItem* item : QVector<CItem*>(m_pItemList))
        item->clampData();
    // Clamping comes before the conversions below, which therefore work on values already brought
    // into range.
    m_Solver.clampData(-1);
    // The items already there had their conversions applied when they came in;
    // applying them again would mirror their limits back.
    for (CItem* item : getItemList(ItemTypeZone))
        if (item->getId() > getImportIdOffset())
            if (auto* zone = dynamic_cast<CZone*>(item))
                zone->applyConvertOnValues();
    // The qualified name calls the base class's version directly, past any override. It comes
    // last, once the values are clamped and converted.
    ISimulation::createSelectable(-1, -1);
    return true;
}

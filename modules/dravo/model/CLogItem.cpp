#include "modules/dravo/model/CLogItem.h"

#include "core/RegularFile.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "modules/dravo/solver/DravoTables.h"
#include "selection/CSelectable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

constexpr double NoValue = 999999;
// The largest log file read.
constexpr qint64 MaxLogFileBytes = 64 * 1024 * 1024;
// The tabular data filter, the only analysis a log offers.
constexpr qint64 TabularDataFilter = 6;

bool isComment(const QString& line)
{
    return line.startsWith(QLatin1Char('#'));
}

bool isHeader(const QString& line)
{
    return line.startsWith(QLatin1String("#!"));
}

// The cell under a column span; empty past the line's end.
QString cell(const QString& line, const CLogItem::Span& span)
{
    return line.mid(span.first, span.second).trimmed();
}

// The columns of a data line that start before its last character with text.
int cellsReached(const QString& line, const QVector<CLogItem::Span>& spans)
{
    int end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    const auto past = std::lower_bound(spans.begin(), spans.end(), end,
                                       [](const CLogItem::Span& span, int at) { return span.first < at; });
    return int(past - spans.begin());
}

void reportTooManyCells(const QString& fileName)
{
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Dravo", "Read Error"),
                     QCoreApplication::translate("Dravo", "The log file %1 holds a table of more than %2 cells and "
                                                          "is not read")
                         .arg(fileName)
                         .arg(CLogItem::MaxLogCells),
                     PromptButton::Ok);
}

// A log file that is there but is no file to read (a pipe, a directory) is named with why.
void reportNotRegular(const QString& fileName, const QString& why)
{
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Dravo", "Read Error"),
                     QCoreApplication::translate("Dravo", "The log file %1 is not read: %2").arg(fileName, why),
                     PromptButton::Ok);
}

} // namespace

CLogItem::CLogItem()
{
    setItemType(ItemTypeLog);
    setMask(262144);
}

CLogItem::~CLogItem() = default;

QString CLogItem::getLogName() const
{
    return getParameterString("LogName", QString());
}

void CLogItem::setLogName(const QString& name)
{
    setParameter("LogName", name, QString());
}

qint64 CLogItem::getLogEvery() const
{
    return getParameterInt("LogEvery", LogEveryCycle);
}

void CLogItem::setLogEvery(qint64 every)
{
    setParameter("LogEvery", static_cast<long long>(every), static_cast<long long>(LogEveryCycle));
}

void CLogItem::addColumn(qint64 scopeId, const QString& quantity)
{
    m_nScopeIdList.append(scopeId);
    m_sQuantityList.append(quantity);
}

QString CLogItem::getFileName() const
{
    return getParameterString("FileName", QString());
}

void CLogItem::setFileName(const QString& fileName)
{
    setParameter("FileName", fileName, QString());
}

bool CLogItem::extractLogColumnData(qint64 header, const QStringList& lines, QStringList& names,
                                    QVector<Span>& spans)
{
    qint64 dash = -1;
    for (qint64 i = header + 1; i < lines.size(); ++i)
        if (!isComment(lines.at(int(i)))) {
            dash = i - 1;
            break;
        }
    if (dash < 0 || dash != header + 4)
        return false;
    const QString& dashLine = lines.at(int(dash));
    if (dashLine.isEmpty() || !dashLine.contains(QLatin1Char('-')))
        return false;

    // Every run of non-blank characters holding a dash is a column, at its own position.
    spans.clear();
    for (int i = 0; i < dashLine.size();) {
        if (dashLine.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        int end = i;
        while (end < dashLine.size() && dashLine.at(end) != QLatin1Char(' '))
            ++end;
        if (dashLine.midRef(i, end - i).contains(QLatin1Char('-')))
            spans.append(Span(i, end - i));
        i = end;
    }

    names = QStringList();
    for (int c = 0; c < spans.size(); ++c)
        names.append(QString());
    for (qint64 i = dash - 1; i > header; --i) {
        QString line = lines.at(int(i));
        if (!isComment(line) || isHeader(line))
            break;
        // The comment mark is not title text.
        line[0] = QLatin1Char(' ');
        for (int c = 0; c < spans.size(); ++c) {
            const QString text = cell(line, spans.at(c));
            if (text.isEmpty())
                continue;
            names[c] = names.at(c).isEmpty() ? text : QStringLiteral("%1 %2").arg(text, names.at(c));
        }
    }
    for (int c = 0; c < names.size(); ++c)
        if (names.at(c).isEmpty())
            names[c] = QStringLiteral("Column %1").arg(c + 1);
    return true;
}

bool CLogItem::readLogFile()
{
    // Only a regular file of bounded size: a pipe, a device or a huge file named
    // by a foreign run would hang the program or exhaust its memory.
    const QFileInfo info(getFileName());
    if (getFileName().isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    QFile file(getFileName());
    QString why;
    if (!RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Text, &why)) {
        reportNotRegular(getFileName(), why);
        return false;
    }
    if (file.size() > MaxLogFileBytes)
        return false;
    const QByteArray bytes = file.read(MaxLogFileBytes + 1);
    file.close();
    if (bytes.size() > MaxLogFileBytes)
        return false;
    QStringList lines;
    QTextStream in(bytes);
    while (!in.atEnd())
        lines.append(in.readLine());

    qint64 header = -1;
    for (qint64 i = lines.size() - 1; i >= 0; --i)
        if (isHeader(lines.at(int(i)))) {
            header = i;
            break;
        }
    QStringList names;
    QVector<Span> spans;
    if (!extractLogColumnData(header, lines, names, spans))
        return false;

    // A log that repeats the same header block is read from the first of them.
    qint64 start = header;
    for (qint64 i = header - 1; i >= 0; --i) {
        if (!isHeader(lines.at(int(i))))
            continue;
        QStringList otherNames;
        QVector<Span> otherSpans;
        if (!extractLogColumnData(i, lines, otherNames, otherSpans) || otherNames != names || otherSpans != spans)
            break;
        start = i;
    }

    // The data lines, and the cells they take: a row's cells end with its last column that
    // starts before the line's last character with text, so the table grows with the file and
    // not with rows times columns. Counted before any cell is made.
    QVector<int> rows;
    qint64 cells = 0;
    QString last;
    for (qint64 i = start + 1; i < lines.size(); ++i) {
        const QString& line = lines.at(int(i));
        // Blank lines would make every column look like text: they are passed over.
        if (isComment(line) || line.trimmed().isEmpty() || line == last)
            continue;
        last = line;
        rows.append(int(i));
        cells += cellsReached(line, spans);
    }
    if (cells > MaxLogCells) {
        reportTooManyCells(getFileName());
        return false;
    }

    QVector<QStringList> rowTexts;
    QVector<QVector<double>> rowValues;
    QVector<bool> visible(spans.size(), true);
    int shortest = spans.size();
    for (int i : qAsConst(rows)) {
        const QString& line = lines.at(i);
        const int reached = cellsReached(line, spans);
        QStringList texts;
        QVector<double> values;
        int filled = 0;
        for (int c = 0; c < reached; ++c) {
            QString text = cell(line, spans.at(c));
            if (text.endsWith(QLatin1Char('*')))
                text.chop(1);
            bool ok = false;
            double value = text.toDouble(&ok);
            if (!ok || !std::isfinite(value))
                value = NoValue;
            if (value == NoValue)
                visible[c] = false;
            if (!text.isEmpty())
                filled = c + 1;
            texts.append(text);
            values.append(value);
        }
        // A column without text at the end of the row takes no cell either.
        texts.erase(texts.begin() + filled, texts.end());
        values.resize(filled);
        shortest = qMin(shortest, filled);
        rowTexts.append(texts);
        rowValues.append(values);
    }
    // A column without a cell in some row has no number there.
    for (int c = shortest; c < visible.size(); ++c)
        visible[c] = false;

    m_sColumnNameList = names;
    m_ColumnSpanList = spans;
    m_ColumnVisibleList = visible;
    m_RowTextList = rowTexts;
    m_RowValueList = rowValues;
    return true;
}

bool CLogItem::getIsLogVariableVisible(qint64 column) const
{
    return column >= 0 && column < m_ColumnVisibleList.size() && m_ColumnVisibleList.at(int(column));
}

void CLogItem::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createSelectable(view);
        return;
    }
    const bool existed = getMainSelectable(viewId) != nullptr;
    CDravoItem::createSelectable(viewId);
    if (!existed)
        if (auto* selectable = dynamic_cast<CSelectable*>(getMainSelectable(viewId)))
            selectable->setAnalyzeDataFilterList({TabularDataFilter});
}

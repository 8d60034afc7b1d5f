#include "modules/dravo/model/CLogItem.h"

#include "framework/CSimulationManager.h"
#include "modules/dravo/solver/DravoTables.h"
#include "selection/CSelectable.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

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
    if (getFileName().isEmpty() || !info.isFile() || info.size() > MaxLogFileBytes)
        return false;
    QFile file(getFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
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

    m_sColumnNameList = names;
    m_ColumnSpanList = spans;
    m_ColumnVisibleList = QVector<bool>(spans.size(), true);
    m_RowTextList.clear();
    m_RowValueList.clear();
    QString last;
    for (qint64 i = start + 1; i < lines.size(); ++i) {
        const QString& line = lines.at(int(i));
        // Blank lines would make every column look like text: they are passed over.
        if (isComment(line) || line.trimmed().isEmpty() || line == last)
            continue;
        last = line;
        QStringList texts;
        QVector<double> values;
        for (int c = 0; c < spans.size(); ++c) {
            QString text = cell(line, spans.at(c));
            if (text.endsWith(QLatin1Char('*')))
                text.chop(1);
            bool ok = false;
            double value = text.toDouble(&ok);
            if (!ok || !std::isfinite(value))
                value = NoValue;
            if (value == NoValue)
                m_ColumnVisibleList[c] = false;
            texts.append(text);
            values.append(value);
        }
        m_RowTextList.append(texts);
        m_RowValueList.append(values);
    }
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

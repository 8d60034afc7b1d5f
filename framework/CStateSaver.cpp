/*
 * Stores byte arrays under integer keys in two parallel lists: the position of a key in one is the
 * position of its bytes in the other. Lists of doubles are packed into the same store, so
 * SaveDouble replaces whatever Save kept under that key. Lookups scan the keys linearly.
 */
#include "framework/CStateSaver.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

void CStateSaver::Save(qint64 key, const QByteArray& data)
{
    const int index = m_nKeyList.indexOf(key);
    if (index >= 0)
    {
        m_ValueList[index] = data;
        return;
    }
    m_nKeyList.append(key);
    m_ValueList.append(data);
}

QByteArray CStateSaver::Load(qint64 key) const
{
    const int index = m_nKeyList.indexOf(key);
    return index >= 0 ? m_ValueList.at(index) : QByteArray();
}

void CStateSaver::SaveDouble(qint64 key, const QVector<double>& values)
{
    CByteWriter writer;
    // The count goes first so that LoadDouble knows how much to expect: three values take 4 + 3 *
    // 8 = 28 bytes.
    writer << qint32(values.size());
    for (double value : values)
        writer << value;
    Save(key, writer.bytes());
}

QVector<double> CStateSaver::LoadDouble(qint64 key) const
{
    const int index = m_nKeyList.indexOf(key);
    if (index < 0)
        return {};
    CByteReader reader(m_ValueList.at(index));
    qint32 count = 0;
    // The count is checked against the bytes present before anything is read.
    if (!reader.readCount(count, qint64(sizeof(double))))
        return {};
    QVector<double> values;
    values.reserve(count);
    for (qint32 i = 0; i < count; ++i)
    {
        double value = 0.0;
        // A failed read drops the values already decoded, so a caller gets the whole list or
        // nothing.
        if (!reader.read(value))
            return {};
        values.append(value);
    }
    return values;
}

void CStateSaver::reset()
{
    m_nKeyList.clear();
    m_ValueList.clear();
}

CStateSaver* StateSaver()
{
    static CStateSaver saver;
    return &saver;
}

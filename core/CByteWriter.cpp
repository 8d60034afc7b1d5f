#include "core/CByteWriter.h"
#include "core/SaveFile.h"

#include <QSaveFile>

CByteWriter::CByteWriter() : m_Stream(&m_Bytes, QIODevice::WriteOnly)
{
    pin(m_Stream);
}

void CByteWriter::pin(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
}

bool CByteWriter::saveToFile(const QString& fileName) const
{
    if (!ok())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_Bytes) != m_Bytes.size())
        return false;
    return commitSaveFile(file);
}

#include "core/CByteWriter.h"

CByteWriter::CByteWriter() : m_Stream(&m_Bytes, QIODevice::WriteOnly)
{
    pin(m_Stream);
}

void CByteWriter::pin(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
}

#include "data/io/CCGNSFile.h"

#include "core/RegularFile.h"
#include "framework/CDebugger.h"

#include <QFileInfo>

#include <cctype>

#include <cgnslib.h>

namespace
{
// Longest path handed to the library as it is; the library formats paths into
// message buffers of 200 bytes, so longer ones go through an alias.
const int g_nMaxLibraryPath = 120;

const char g_HDF5Signature[] = "\x89HDF\r\n\x1a\n";

// ADF file header: a version text, then tagged fields "AdF0" ... "AdF5", the
// last ending at byte 186. Fields 3 and 4 are hexadecimal digits; the second
// disk pointer of field 4 (block of 4096 bytes, offset) marks the file's end.
const qint64 g_nADFHeaderBytes = 186;
const qint64 g_nADFBlockBytes = 4096;

bool isHex(const QByteArray& bytes, int from, int count)
{
    for (int c = from; c < from + count; ++c) {
        if (!isxdigit(static_cast<unsigned char>(bytes.at(c))))
            return false;
    }
    return true;
}

// Whether the bytes hold the tagged fields of an ADF file header, wherever its end lies.
bool hasADFHeaderFields(const QByteArray& header)
{
    if (header.size() < g_nADFHeaderBytes || header.mid(4, 20) != "ADF Database Version")
        return false;
    const struct
    {
        int at;
        char digit;
    } tags[] = {{32, '0'}, {64, '1'}, {96, '2'}, {102, '3'}, {130, '4'}, {182, '5'}};
    for (const auto& tag : tags) {
        if (header.mid(tag.at, 3) != "AdF" || header.at(tag.at + 3) != tag.digit)
            return false;
    }
    return QByteArray("BLCN").contains(header.at(100)) && QByteArray("LB").contains(header.at(101)) &&
           isHex(header, 106, 24) && isHex(header, 134, 48);
}

bool hasADFHeader(const QByteArray& header, qint64 size)
{
    if (!hasADFHeaderFields(header))
        return false;
    const qint64 endBlock = header.mid(146, 8).toLongLong(nullptr, 16);
    const qint64 endOffset = header.mid(154, 4).toLongLong(nullptr, 16);
    return endOffset < g_nADFBlockBytes && endBlock * g_nADFBlockBytes + endOffset < size;
}

bool hasHDF5Signature(QFile& file, qint64 size)
{
    // The signature opens the file, or follows a user block of 512, 1024, 2048, ... bytes.
    for (qint64 at = 0; at + 8 <= size; at = at == 0 ? 512 : 2 * at) {
        if (!file.seek(at))
            return false;
        if (file.read(8) == QByteArray(g_HDF5Signature, 8))
            return true;
    }
    return false;
}

void logOpenFailure(const QString& name)
{
    Debugger()->Debug(QStringLiteral("Failed to open for reading file: ") + name, DebugLevelError);
}
}

CCGNSFile::~CCGNSFile()
{
    if (m_nFile >= 0)
        cg_close(m_nFile);
}

bool CCGNSFile::isContainer(const QString& name)
{
    return beginsAsContainer(name, true);
}

bool CCGNSFile::beginsAsContainer(const QString& name, bool whole)
{
    QFile file(name);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray header = file.read(g_nADFHeaderBytes);
    return (whole ? hasADFHeader(header, size) : hasADFHeaderFields(header)) || hasHDF5Signature(file, size);
}

bool CCGNSFile::isCGNS(const QString& name)
{
    if (!isContainer(name))
        return false;
    QFile alias;
    const QByteArray path = libraryPath(name, alias);
    int fileType = 0;
    return !path.isEmpty() && cg_is_cgns(path.constData(), &fileType) == CG_OK;
}

bool CCGNSFile::open(const QString& name)
{
    if (m_nFile >= 0)
        close();
    const QByteArray path = isContainer(name) ? libraryPath(name, m_Alias) : QByteArray();
    if (!path.isEmpty() && cg_open(path.constData(), CG_MODE_READ, &m_nFile) == CG_OK)
        return true;
    m_nFile = -1;
    m_Alias.close();
    logOpenFailure(name);
    return false;
}

bool CCGNSFile::openHandle(const QString& name, int* file)
{
    const QByteArray path = QFile::encodeName(name);
    if (path.size() <= g_nMaxLibraryPath && isContainer(name) &&
        cg_open(path.constData(), CG_MODE_READ, file) == CG_OK)
        return true;
    logOpenFailure(name);
    return false;
}

bool CCGNSFile::close()
{
    const int file = m_nFile;
    m_nFile = -1;
    const bool closed = file >= 0 && cg_close(file) == CG_OK;
    m_Alias.close();
    if (!closed) {
        Debugger()->Debug(QStringLiteral("failed to close CGNS file: %1").arg(QString::fromUtf8(cg_get_error())),
                          DebugLevelDetail);
    }
    return closed;
}

QByteArray CCGNSFile::libraryPath(const QString& name, QFile& alias)
{
    const QByteArray path = QFile::encodeName(name);
    if (path.size() <= g_nMaxLibraryPath)
        return path;
    // The open file under a short name of the process's descriptor table.
    alias.setFileName(name);
    if (!RegularFile::open(alias, QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray shortPath = "/proc/self/fd/" + QByteArray::number(alias.handle());
    if (!QFileInfo(QFile::decodeName(shortPath)).isFile()) {
        alias.close();
        return QByteArray();
    }
    return shortPath;
}

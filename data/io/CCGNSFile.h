#pragma once

#include <QFile>
#include <QString>

// A CGNS file opened for reading through the CGNS library, closed when the
// object goes unless closed before. The library trusts what it is given: it
// is handed only regular files that begin as a CGNS container does (the HDF5
// signature or a whole ADF file header whose end lies inside the file), and
// a long path reaches it as a short alias of the open file, since the
// library copies paths into fixed message buffers. Callers hold the CGNS lock.
class CCGNSFile
{
public:
    CCGNSFile() = default;
    ~CCGNSFile();
    CCGNSFile(const CCGNSFile&) = delete;
    CCGNSFile& operator=(const CCGNSFile&) = delete;

    // Whether the file is a regular file that begins as an HDF5 or ADF container; reads only its header.
    static bool isContainer(const QString& name);
    // Whether the file begins as an HDF5 or ADF container; unless whole, also an ADF one whose
    // header places its end past the end of the file (a cut one). Reads only its header.
    static bool beginsAsContainer(const QString& name, bool whole = false);
    // Whether the library accepts the file as a CGNS file; asked only for containers.
    static bool isCGNS(const QString& name);

    // Opens the file for reading; false (and a log line) when it is no container or the library fails.
    bool open(const QString& name);
    // Closes the file; false (and a log line) when the library reports a failure.
    bool close();
    // The library's handle of the open file; -1 when none is open.
    int id() const { return m_nFile; }
    // Opens the file for a caller that closes the handle itself; as no alias outlives the call, a
    // path too long for the library is refused. False (and a log line) when it does not open.
    static bool openHandle(const QString& name, int* file);

private:
    // The path to hand the library for the name: the name itself, or an alias of the file opened
    // in alias; empty when there is none.
    static QByteArray libraryPath(const QString& name, QFile& alias);

    int m_nFile = -1;
    QFile m_Alias;
};

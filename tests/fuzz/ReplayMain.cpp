// Runs one fuzz target over every file of the given folders (or over the
// given files): the tests replay each target's corpus through it, with the
// sanitizers of the test build watching.

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
        return 2;
    }
    const FuzzEntry entry = findFuzzTarget(QString::fromUtf8(argv[1]));
    if (!entry) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    Fuzz::setUp();
    QStringList files;
    for (int a = 2; a < argc; ++a) {
        const QString name = QFile::decodeName(argv[a]);
        if (!QFileInfo(name).isDir()) {
            files.append(name);
            continue;
        }
        for (const QFileInfo& info : QDir(name).entryInfoList(QDir::Files, QDir::Name))
            files.append(info.filePath());
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "no input for %s\n", argv[1]);
        return 1;
    }
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", QFile::encodeName(name).constData());
            return 1;
        }
        const QByteArray bytes = file.readAll();
        entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    std::printf("%s: %d inputs\n", argv[1], int(files.size()));
    return 0;
}

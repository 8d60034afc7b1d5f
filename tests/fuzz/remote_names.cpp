// The names of the remote browser's file-name field: any names (one a line
// of the input), each shown quoted and joined by blanks, split back into the
// same names; the input as typed text splits without stopping the program.

#include "FuzzSupport.h"

#include "remote/CRemoteBrowser.h"

TAVLO_FUZZ_TARGET(remote_names)
{
    Fuzz::setUp();
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    CRemoteBrowser::splitFileNames(text);
    const QStringList names = text.split('\n', Qt::SkipEmptyParts);
    QStringList shown;
    for (const QString& name : names)
        shown.append(CRemoteBrowser::quoteFileName(name));
    if (CRemoteBrowser::splitFileNames(shown.join(' ')) != names)
        Fuzz::fail("quoted names do not split back into themselves");
    return 0;
}

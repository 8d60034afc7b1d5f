#pragma once

#include <QFile>
#include <QString>

// Writes an analysed run into the folder: a "global.log" naming zone "a" (2 x 2 x 2)
// with node output "flow", and three empty result files, three time codes
// (100, 200, 300). False when a file cannot be written.
inline bool writeTimedRun(const QString& folder)
{
    QFile echo(folder + "/global.log");
    if (!echo.open(QIODevice::WriteOnly))
        return false;
    echo.write("# Execution H-hour: 10:00\n"
               "########## boundary conditions and grid topology ##########\n"
               "# zone a\n# zone size: 2 x 2 x 2\n#############\n"
               "###### Out ######\n# p3d: flow ; node ; do ; x ; y ; 0:end:1\n"
               "# zone: a ; i=1,2 ; j=1,2 ; k=1,2\n#############\n");
    echo.close();
    for (const char* name : {"flow-100.q", "flow-200.q", "flow-300.q"})
    {
        QFile result(folder + "/" + name);
        if (!result.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

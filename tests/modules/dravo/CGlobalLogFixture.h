#pragma once

#include "CDravoSimulationFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A Dravo simulation and a temporary folder for configuration echoes ("global.log")
// written by the test; the process's current directory is restored afterwards.
class CGlobalLogFixture : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_sPreviousDirectory = QDir::currentPath();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_sPreviousDirectory);
        CDravoSimulationFixture::TearDown();
    }

    // Writes the lines (each ended by a line feed) to a file of the folder; gives its path.
    QString write(const QStringList& lines, const QString& name = QStringLiteral("global.log"))
    {
        const QString path = m_Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines)
            file.write((line + '\n').toUtf8());
        return path;
    }
    // Writes the lines and reads them as the simulation's echo.
    bool load(const QStringList& lines) { return m_pSimulation->readGlobalLogLocally(write(lines)); }

    // An echo of one execution: a zone section with the lines, then the further lines.
    static QStringList echo(const QStringList& zoneLines, const QStringList& further = {})
    {
        return QStringList{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########"} +
               zoneLines + QStringList{"#############"} + further;
    }
    // Reads the echo and builds its zones as an import does.
    void loadZones(const QStringList& zoneLines, const QStringList& further = {})
    {
        ASSERT_TRUE(load(echo(zoneLines, further)));
        ASSERT_TRUE(m_pSimulation->readZoneData(true));
    }

    // The first item of the type with the analyze name, or null.
    template <class T = CDravoItem>
    T* named(qint64 type, const QString& analyzeName) const
    {
        for (CItem* item : m_pSimulation->getItemList(type))
            if (auto* dravo = dynamic_cast<T*>(item))
                if (dravo->getAnalyzeName() == analyzeName)
                    return dravo;
        return nullptr;
    }

    QTemporaryDir m_Folder;
    QString m_sPreviousDirectory;
};

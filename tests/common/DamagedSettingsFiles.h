#pragma once

// The settings file of a store as a start may meet it: no file at all (a named pipe, a directory,
// a link to /dev/zero), or a file cut in half or holding a value of another type. Each kind with
// what the load of the store then reports and what it keeps.

#include "common/CPipeGuard.h"
#include "framework/CPreferences.h"
#include "framework/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Preferences of a user of some standing: a key preset, a memory limit, a solver path, a remote
// server, the recent folder and files (long enough to fill most of the file, and stored last) and
// a user formula variable.
inline void fillUsedPreferences(CPreferences& preferences)
{
    preferences.setParameter("Basic.KeyPreset", 3LL, 0LL);
    preferences.setParameter("Data.MemoryLimitByte", 4096LL, 0LL);
    preferences.setParameter("Dravo.DefaultDravoExec", QString("/opt/dravo/bin/dravo"), QString());
    preferences.addRemoteServer("cluster", "cluster.example", 2222, "me", 1, QString(), "/home/me/.ssh/id");
    preferences.setRecentDirectory("/data/runs");
    QStringList files;
    for (int i = 0; i < 100; ++i)
        files << QString("/data/runs/case%1/wing.tavlo").arg(i);
    preferences.setRecentFiles(files);
    preferences.UpdateVariableFormula(1, 1, "double", "<p>*2", {});
}

struct SDamagedSettingsFile
{
    const char* name;
    // Makes the store's file at the path so; false when that fails.
    std::function<bool(const QString& path)> make;
    // The lines of the load's report.
    std::function<QStringList(const QString& path)> report;
    // Whether what is there goes aside as it is (no regular file), or is copied aside.
    bool movedAside;
    // Checks what the loaded preferences kept of it.
    std::function<void(const CPreferences& loaded)> expectKept;
};

inline QVector<SDamagedSettingsFile> damagedSettingsFiles(std::unique_ptr<CPipeGuard>& pipe)
{
    const auto movedReport = [](const QString& why) {
        return [why](const QString& path) {
            return QStringList{"The settings could not be read: every setting took its default.", path + ": " + why,
                               "What was there is kept as " + path + ".damaged; the settings are saved in a new file."};
        };
    };
    const auto defaultsOnly = [](const CPreferences& loaded) {
        EXPECT_EQ(loaded.m_nKeyPreset, 0);
        EXPECT_EQ(loaded.getRemoteServerCount(), 0);
        EXPECT_TRUE(loaded.m_VariableIdList.isEmpty());
    };
    return {
        {"a named pipe",
         [&pipe](const QString& path) {
             pipe = std::make_unique<CPipeGuard>(path);
             return pipe->made();
         },
         movedReport("it is a named pipe (FIFO), not a regular file"), true, defaultsOnly},
        {"a directory", [](const QString& path) { return QDir().mkdir(path); },
         movedReport("it is a directory, not a file"), true, defaultsOnly},
        {"a link to /dev/zero", [](const QString& path) { return QFile::link("/dev/zero", path); },
         movedReport("it is a character device, not a regular file"), true, defaultsOnly},
        {"cut in half",
         [](const QString& path) {
             // Written by the program into a store of its own, then put at the path and cut.
             const QString source = SettingsStore::fileName("MORVEK", "DAMAGED-SETTINGS-SOURCE");
             CPreferences stored;
             fillUsedPreferences(stored);
             stored.savePreferences("MORVEK", "DAMAGED-SETTINGS-SOURCE");
             const bool copied = QFile::copy(source, path);
             QFile::remove(source);
             QFile file(path);
             return copied && file.size() > 1000 && file.resize(file.size() / 2);
         },
         [](const QString& path) {
             return QStringList{"Some settings could not be read and took their defaults.",
                                path + ": the stored preferences end early (the file is cut short)",
                                "Kept: 10 settings.",
                                "Took their defaults: \"IO.RecentFiles\", every setting stored after them.",
                                "The file as it was is kept as " + path + ".damaged."};
         },
         false,
         [](const CPreferences& loaded) {
             EXPECT_EQ(loaded.m_nKeyPreset, 3);
             EXPECT_EQ(loaded.getMemoryLimit(), 4096);
             EXPECT_EQ(loaded.getParameterString("Dravo.DefaultDravoExec", ""), "/opt/dravo/bin/dravo");
             ASSERT_EQ(loaded.getRemoteServerCount(), 1);
             EXPECT_EQ(loaded.getRemoteServerHost(1), "cluster.example");
             EXPECT_EQ(loaded.getRemoteServerPort(1), 2222);
             EXPECT_EQ(loaded.getRemoteServerKeyFile(1), "/home/me/.ssh/id");
             EXPECT_EQ(loaded.getRecentDirectory(), "/data/runs");
             EXPECT_TRUE(loaded.getRecentFiles().isEmpty());
         }},
        {"a value of the wrong type",
         [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) &&
                    file.write("[General]\ndata=hello world\n\n[variable]\nformula=<p>*2\nid=1\nname=double\n"
                               "position=1\n") > 0;
         },
         [](const QString& path) {
             return QStringList{"Some settings could not be read and took their defaults.",
                                path +
                                    ": the entry \"data\" holds the text \"hello world\", not the stored preferences",
                                "Took their defaults: every setting but the user formula variables.",
                                "The file as it was is kept as " + path + ".damaged."};
         },
         false,
         [](const CPreferences& loaded) {
             EXPECT_EQ(loaded.m_nKeyPreset, 0);
             EXPECT_EQ(loaded.m_VariableNameList, QStringList{"double"});
             EXPECT_EQ(loaded.m_VariableFormulaList, QStringList{"<p>*2"});
         }},
    };
}

// The bytes of a regular file; empty for anything else.
inline QByteArray regularFileBytes(const QString& path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Removes what the path names, whatever it is (a link itself, not its target).
inline void removeEntry(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Makes the kind at the path with nothing of an earlier one left there or beside it; in made the
// bytes of what it made, when that is a regular file. False when it cannot be made.
inline bool remakeSettingsFile(const SDamagedSettingsFile& kind, const QString& path, QByteArray* made)
{
    removeEntry(path);
    removeEntry(path + ".damaged");
    if (!kind.make(path))
        return false;
    *made = regularFileBytes(path);
    return true;
}

// What the kind made at the path is kept beside it: moved as it is, or copied with the bytes made.
inline void expectKeptAside(const SDamagedSettingsFile& kind, const QString& path, const QByteArray& made)
{
    const QFileInfo kept(path + ".damaged");
    if (kind.movedAside)
        EXPECT_TRUE(kept.exists() || kept.isSymLink());
    else
        EXPECT_EQ(regularFileBytes(kept.filePath()), made);
}

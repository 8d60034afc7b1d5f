/*
 * Checks the preferences from default values through saving and loading to damaged settings files.
 * Values live in a data pack; frequently used ones are also held in plain members, which loading
 * or initializeQuickData refreshes, and a few have getters that follow each write at once. Saving
 * puts the pack under one settings key and the user's formula variables under others, and loading
 * checks each value's range. When the file can't be read in full, loading keeps what it can, puts
 * the old file aside and leaves a report that takeLoadReport hands out once.
 */
#include "common/CDebugCapture.h"
#include "common/DamagedSettingsFiles.h"
#include "framework/CPreferences.h"
#include "framework/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadialGradient>
#include <QSettings>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// A private settings store for one test.
QString storeName()
{
    // Counts up so that each call names a fresh settings file; values saved under one name cannot
    // show up in another test.
    static int counter = 0;
    return QString("PREFERENCES%1").arg(++counter);
}

// Asks QSettings for the path, which gives the tests a second source to compare with
// SettingsStore::fileName.
QString settingsPath(const QString& application)
{
    return QSettings(QSettings::UserScope, "MORVEK", application).fileName();
}
}

TEST(CPreferences, OneObjectHoldsThePreferences)
{
    CPreferences* preferences = Preferences();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(Preferences(), preferences);
    EXPECT_EQ(preferences->getParameterInt("Data.DebugLevel", 0), 0);

    preferences->setParameter("Data.DebugLevel", 2LL, 0LL);
    preferences->setRemoteServerPassword(4, "pw");
    // The object is shared by the whole process, so what the test has set must be cleared again.
    // The reset empties the pack and makes the parameter read as its default.
    preferences->reset();
    EXPECT_TRUE(preferences->isEmpty());
    EXPECT_EQ(preferences->getParameterInt("Data.DebugLevel", 0), 0);
}

TEST(CPreferences, FreshStoreLoadsTheDefaults)
{
    CPreferences preferences;
    preferences.loadPreferences("MORVEK", storeName());
    EXPECT_EQ(preferences.m_nPointSize, 8);
    // The thickness passes through a float on its way to the member. For 2.0 this changes nothing,
    // but it does for a value such as 0.1, as QuickDataFollowsThePackOnlyWhenRefreshed shows.
    EXPECT_EQ(preferences.m_dLineThickness, double(float(2.0)));
    EXPECT_EQ(preferences.m_nKeyPreset, 0);
    EXPECT_EQ(preferences.m_nSelectionArea, 4);
    EXPECT_EQ(preferences.m_nZoomSensitivity, 50);
    EXPECT_EQ(preferences.m_dMouseSensitivity, 0.05);
    EXPECT_EQ(preferences.m_dKeyboardSensitivity, 0.1);
    EXPECT_TRUE(preferences.m_bUseDisplayLists);
    EXPECT_TRUE(preferences.m_bShowAxes);
    EXPECT_FALSE(preferences.m_bShowScaling);
    EXPECT_EQ(preferences.m_AxesColor, QColor(255, 0, 0));
    EXPECT_EQ(preferences.m_SelectColor, QColor(255, 0, 255));
    EXPECT_EQ(preferences.m_OutlineColor, QColor(51, 153, 255));
    EXPECT_EQ(preferences.m_PreviewColor, QColor(255, 153, 51));
    EXPECT_EQ(preferences.getBackgroundColor(3), QColor(255, 255, 255));
    EXPECT_EQ(preferences.getBackgroundColor(7), QColor(255, 255, 255));
    EXPECT_EQ(preferences.m_dDrawingScale, 1.0);
    EXPECT_TRUE(preferences.m_VariableIdList.isEmpty());
    EXPECT_TRUE(preferences.m_UsedVariableList.isEmpty());
    // Defaults fill the members but are not written into the pack, so a fresh store still counts
    // as empty.
    EXPECT_TRUE(preferences.isEmpty());
}

TEST(CPreferences, PoolThreadCopiesFollowEveryWriteLoadAndReset)
{
    // Loaders read these off the GUI thread, so they are copies kept up to date.
    const QString application = storeName();
    CPreferences preferences;
    EXPECT_EQ(preferences.getDebugLevel(), 0);
    EXPECT_EQ(preferences.getMemoryLimit(), 0);
    EXPECT_DOUBLE_EQ(preferences.getAngleLimit(), 0.5235987755982988);
    // The getters below see these writes at once, without initializeQuickData, unlike the plain
    // members such as m_nPointSize.
    preferences.setParameter("Data.DebugLevel", 2, 0);
    preferences.setParameter("Data.MemoryLimitByte", 4096LL, 0LL);
    preferences.setParameter("Data.AngleLimit", 0.25, 0.5235987755982988);
    EXPECT_EQ(preferences.getDebugLevel(), 2);
    EXPECT_EQ(preferences.getMemoryLimit(), 4096);
    EXPECT_DOUBLE_EQ(preferences.getAngleLimit(), 0.25);
    preferences.savePreferences("MORVEK", application);

    CPreferences loaded;
    loaded.loadPreferences("MORVEK", application);
    EXPECT_EQ(loaded.getDebugLevel(), 2);
    EXPECT_EQ(loaded.getMemoryLimit(), 4096);
    CPreferences assigned;
    // Assignment has to bring the copies along as well; carrying over the pack alone would leave
    // the getters at their defaults.
    assigned = preferences;
    EXPECT_DOUBLE_EQ(assigned.getAngleLimit(), 0.25);
    // Resetting the source must put its copies back too, otherwise a loader would go on with the
    // old limit.
    preferences.reset();
    EXPECT_EQ(preferences.getDebugLevel(), 0);
    EXPECT_EQ(preferences.getMemoryLimit(), 0);
}

TEST(CPreferences, QuickDataFollowsThePackOnlyWhenRefreshed)
{
    CPreferences preferences;
    preferences.setParameter("Display.PointSize", 12LL, 8LL);
    preferences.setParameter("Display.LineThickness", 0.1, 2.0);
    preferences.setParameter("Basic.KeyPreset", 9LL, 0LL);
    // The write has reached the pack, but the member keeps 8 until the refresh in the next line.
    EXPECT_EQ(preferences.m_nPointSize, 8);
    preferences.initializeQuickData();
    EXPECT_EQ(preferences.m_nPointSize, 12);
    // This is 0.1 rounded to a float and widened again, so comparing with 0.1 itself would fail.
    EXPECT_EQ(preferences.m_dLineThickness, 0.10000000149011612);
    // Preset 9 is out of range and the refresh turns it into 0, although the pack was never saved
    // or loaded.
    EXPECT_EQ(preferences.m_nKeyPreset, 0);

    CPreferences copy;
    copy = preferences;
    EXPECT_EQ(copy.m_nPointSize, 12);
    EXPECT_TRUE(copy == preferences);
}

TEST(CPreferences, OutOfRangePresetFromTheStoreActsAsTheFirst)
{
    const QString application = storeName();
    CPreferences saved;
    saved.setParameter("Basic.KeyPreset", 9LL, 0LL);
    saved.setParameter("Basic.ZoomSensitivity", 70LL, 50LL);
    // Saving does not object to the preset; the range is enforced on loading. The valid zoom value
    // next to it shows that one bad number does not cost the others.
    saved.savePreferences("MORVEK", application);
    CPreferences loaded;
    loaded.loadPreferences("MORVEK", application);
    EXPECT_EQ(loaded.m_nKeyPreset, 0);
    EXPECT_EQ(loaded.m_nZoomSensitivity, 70);
    // The preset picks the column of the accelerator table, so it must be a valid index before it
    // is used like this.
    EXPECT_EQ(loaded.m_KeyAccelerators[Accelerator_Rotate][loaded.m_nKeyPreset].getName(),
              QString("Ctrl+ Right Mouse Button + Drag"));
}

TEST(CPreferences, AStoredFontIncrementOutsideItsRangeReadsAsNone)
{
    // The preferences bytes with "Data.FontInc" = 2^63 - 1, as a damaged store holds them.
    QFile stored(TAVLO_TEST_DATA_DIR "/faults/preferences/data-font-increment-2p63-1");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QString application = storeName();
    // The temporary QSettings is destroyed at the end of the statement, which writes the bytes out
    // before the preferences load them.
    QSettings(QSettings::UserScope, "MORVEK", application).setValue("data", stored.readAll());
    // Created before the load so that it catches the message.
    CDebugCapture log;
    CPreferences preferences;
    preferences.loadPreferences("MORVEK", application);
    // Asking with 99 as the default and getting 99 shows that the value is absent from the pack,
    // not replaced by a stored 0.
    EXPECT_EQ(preferences.getParameterInt("Data.FontInc", 99), 99);
    EXPECT_EQ(log.count("Stored preference Data.FontInc = 9223372036854775807 lies outside -10 to 10; the default "
                        "is used"),
              1);
    QLabel label("text");
    QFont font = label.font();
    font.setPointSize(13);
    label.setFont(font);
    preferences.updateFont(&label, true);
    // Without a usable increment the size stays 13, where the stored number would have driven it
    // to the largest int.
    EXPECT_EQ(label.font().pointSize(), 13);
}

TEST(CPreferences, StoredNumbersOutsideTheirRangeReadAsTheirDefaults)
{
    // Each key with its default, a stored value and what it reads after loading.
    struct SCase
    {
        const char* key;
        QVariant def;
        QVariant stored;
        QVariant loaded;
    };
    // NaN answers false to each ordering comparison, so a check that only asks "too small?" or
    // "too large?" would let it through. The test for being inside the range has to be the one
    // that must hold.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The limits themselves are accepted and the next value is not. For the font increment 10 and
    // -10 stay while 11 falls back to 0, and for the memory limit 100 * 2^30 stays while one byte
    // more reads as 0. Themes stop at 3, which fits the four entries of the theme lists. A bad
    // value becomes the key's default and is not cut to the nearest limit: a point size of 0 reads
    // as 8, not 1.
    const SCase cases[] = {
        {"Data.FontInc", 0LL, 10LL, 10LL},
        {"Data.FontInc", 0LL, -10LL, -10LL},
        {"Data.FontInc", 0LL, 11LL, 0LL},
        {"Data.FontInc", 0LL, std::numeric_limits<long long>::min(), 0LL},
        {"Display.PointSize", 8LL, 20LL, 20LL},
        {"Display.PointSize", 8LL, 0LL, 8LL},
        {"Basic.ZoomSensitivity", 50LL, 201LL, 50LL},
        {"Basic.KeyPreset", 0LL, 5LL, 0LL},
        {"GUI.Theme", 0LL, 3LL, 3LL},
        {"GUI.Theme", 0LL, 4LL, 0LL},
        {"Dravo.PhantomDetail", 0LL, -1LL, 0LL},
        {"Data.MemoryLimitByte", 0LL, 100LL << 30, 100LL << 30},
        {"Data.MemoryLimitByte", 0LL, (100LL << 30) + 1, 0LL},
        {"Display.LineThickness", 2.0, 10.0, 10.0},
        {"Display.LineThickness", 2.0, 0.05, 2.0},
        {"Display.LineThickness", 2.0, nan, 2.0},
        {"Basic.MouseSensitivity", 0.05, infinity, 0.05},
        {"Basic.KeyboardSensitivity", 0.1, 2.5, 0.1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(QString("%1 = %2").arg(c.key, c.stored.toString()).toStdString());
        // Whole and real numbers are written and read by different calls, and the type of the
        // default decides which pair is used.
        const bool real = c.def.type() == QVariant::Double;
        // Each case gets its own settings file, so a value from the case before cannot hide a
        // failed load.
        const QString application = storeName();
        CPreferences saved;
        if (real)
            saved.setParameter(c.key, c.stored.toDouble(), c.def.toDouble());
        else
            saved.setParameter(c.key, c.stored.toLongLong(), c.def.toLongLong());
        saved.savePreferences("MORVEK", application);
        CPreferences loaded;
        loaded.loadPreferences("MORVEK", application);
        if (real)
            EXPECT_EQ(loaded.getParameterDouble(c.key, c.def.toDouble()), c.loaded.toDouble());
        else
            EXPECT_EQ(loaded.getParameterInt(c.key, c.def.toLongLong()), c.loaded.toLongLong());
    }
    // The quick data follow the checked pack.
    const QString application = storeName();
    CPreferences saved;
    // The member must come from the pack after the range check: 1000 is refused and the member
    // shows 8.
    saved.setParameter("Display.PointSize", 1000LL, 8LL);
    saved.savePreferences("MORVEK", application);
    CPreferences loaded;
    loaded.loadPreferences("MORVEK", application);
    EXPECT_EQ(loaded.m_nPointSize, 8);
}

TEST(CPreferences, BackgroundBrushIsARadialGradientOfTheFirstThreeColours)
{
    CPreferences preferences;
    // Only the colour at position 1 is changed. It has to appear at the middle stop, 0.4, while
    // the stops at 0.0 and 0.8 keep the defaults of positions 0 and 2.
    preferences.setBackgroundColor(1, QColor(1, 2, 3));
    preferences.updateBackgroundBrush();
    // The pointer leads into the brush and holds only until the brush is replaced, for instance by
    // another updateBackgroundBrush.
    const QGradient* gradient = preferences.m_BackgroundBrush.gradient();
    ASSERT_NE(gradient, nullptr);
    ASSERT_EQ(gradient->type(), QGradient::RadialGradient);
    EXPECT_EQ(gradient->coordinateMode(), QGradient::ObjectBoundingMode);
    // The cast relies on the type check above, which ends the test for any other gradient.
    const auto* radial = static_cast<const QRadialGradient*>(gradient);
    EXPECT_EQ(radial->center(), QPointF(0.5, 0.5));
    EXPECT_EQ(radial->focalPoint(), QPointF(0.5, 0.5));
    EXPECT_EQ(radial->radius(), 1.0);
    const QGradientStops expected{{0.0, QColor(105, 146, 182)}, {0.4, QColor(1, 2, 3)}, {0.8, QColor(16, 56, 121)}};
    EXPECT_EQ(gradient->stops(), expected);

    // This is the default of position 1. Setting a value to its default removes it from the pack,
    // so the pack is empty again.
    preferences.setBackgroundColor(1, QColor(81, 113, 150));
    EXPECT_TRUE(preferences.isEmpty());
}

TEST(CPreferences, SettingsStoreHoldsThePackAndTheUserVariables)
{
    const QString application = storeName();
    CPreferences saved;
    saved.setRecentFiles({"/a.tavlo", "/b.tavlo"});
    saved.setRecentDirectory("/data");
    saved.m_VariableIdList = QStringList{"1", "2", "3"};
    saved.m_VariablePositionList = QStringList{"1", "1", "2"};
    saved.m_VariableNameList = QStringList{"a", "b", "c"};
    saved.m_VariableFormulaList = QStringList{"<p>", "<a>*2", "<b>+1"};
    // One list per variable, at the same position as its id: "b" uses variable 1 and "c" uses
    // variable 2.
    saved.m_UsedVariableList = {{}, {"1"}, {"2"}};
    saved.savePreferences("MORVEK", application);

    // The five lists are shortened together because they are read position by position; one left
    // longer would no longer match the ids.
    saved.m_VariableIdList = QStringList{"1"};
    saved.m_VariablePositionList = QStringList{"1"};
    saved.m_VariableNameList = QStringList{"a"};
    saved.m_VariableFormulaList = QStringList{"<p>"};
    saved.m_UsedVariableList = {{"7"}};
    saved.setRecentFiles({});
    saved.savePreferences("MORVEK", application);

    QSettings settings(QSettings::UserScope, "MORVEK", application);
    // The second save wrote one variable, and the entries of the two that are gone remain in the
    // file. They do no harm to the load below, which takes as many lists as there are ids and so
    // gets just {"7"}.
    EXPECT_EQ(settings.value("variable/usedvar1").toStringList(), QStringList{"1"});
    EXPECT_EQ(settings.value("variable/usedvar2").toStringList(), QStringList{"2"});
    CDataPack data;
    ASSERT_TRUE(data.loadFromByteArray(settings.value("data").toByteArray(), -1.0));
    EXPECT_EQ(data.getParameterString("IO.RecentDirectory", ""), QString("/data"));
    // An empty list of recent files is the default and therefore leaves no entry in the pack.
    EXPECT_TRUE(data.getStringListParameterNameList("IO").isEmpty());

    CPreferences loaded;
    loaded.loadPreferences("MORVEK", application);
    EXPECT_EQ(loaded.getRecentDirectory(), QString("/data"));
    EXPECT_EQ(loaded.getRecentFiles(), QStringList());
    EXPECT_EQ(loaded.m_VariableIdList, QStringList{"1"});
    EXPECT_EQ(loaded.m_UsedVariableList, QVector<QStringList>{{"7"}});
}

TEST(CPreferences, DamagedStoreKeepsWhatItCannotRead)
{
    const QString application = storeName();
    {
        QSettings settings(QSettings::UserScope, "MORVEK", application);
        settings.setValue("data", QByteArray::fromHex("FFFFFFFF00000000"));
        // The ids, formulas and positions have two entries and the names one. Loading can use only
        // variables that are complete in all four lists, so it keeps the first and drops the
        // second.
        settings.setValue("variable/id", QStringList({"1", "2"}));
        settings.setValue("variable/name", QStringList({"a"}));
        settings.setValue("variable/formula", QStringList({"x", "y"}));
        settings.setValue("variable/position", QStringList({"0", "0"}));
    }
    const QString path = settingsPath(application);
    // Taken before the load, which rewrites the file, to compare with the copy put aside.
    const QByteArray before = regularFileBytes(path);
    CPreferences preferences;
    preferences.setParameter("Display.PointSize", 5LL, 8LL);
    preferences.loadPreferences("MORVEK", application);
    // The damaged pack is refused as a whole, so the value set before the load survives, and the
    // members are refreshed from it all the same.
    EXPECT_EQ(preferences.getParameterInt("Display.PointSize", 8), 5);
    EXPECT_EQ(preferences.m_nPointSize, 5);
    EXPECT_EQ(preferences.m_VariableIdList, QStringList{"1"});
    EXPECT_EQ(preferences.m_VariableFormulaList, QStringList{"x"});
    // No list of used variables was stored, yet there must be one for the variable that was kept.
    EXPECT_EQ(preferences.m_UsedVariableList.size(), 1);
    // The order of the lines is part of the check: a headline, then each problem followed by what
    // it cost, then where the old file went.
    EXPECT_EQ(preferences.takeLoadReport(),
              QStringList({"Some settings could not be read and took their defaults.",
                           path + ": the stored preferences are damaged",
                           "Took their defaults: every setting but the user formula variables.",
                           path + ": the user formula variables are stored in lists of different lengths (ids 2, "
                                  "names 1, formulas 2, positions 2): the first 1 kept",
                           "The file as it was is kept as " + path + ".damaged."})
                  .join('\n'));
    // Taking the report clears it, so the user is told once.
    EXPECT_EQ(preferences.takeLoadReport(), QString());
    EXPECT_EQ(regularFileBytes(path + ".damaged"), before);
    // The loaded lists are consistent enough to be edited: removing the variable with id 1 empties
    // the names.
    preferences.RemoveVariableFormula(1);
    EXPECT_TRUE(preferences.m_VariableNameList.isEmpty());
}

TEST(CPreferences, DamagedPackInTheStoreIsReportedOnceAndReplaced)
{
    // Data-pack bytes whose font claims 0x7FFFFFFF family names.
    QFile damaged(TAVLO_TEST_DATA_DIR "/faults/datapack/qfont-family-count-7fffffff");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    const QString application = storeName();
    {
        QSettings settings(QSettings::UserScope, "MORVEK", application);
        // The pack is damaged but the variables beside it are complete, so they must load although
        // the pack can't.
        settings.setValue("data", damaged.readAll());
        settings.setValue("variable/id", QStringList({"1"}));
        settings.setValue("variable/name", QStringList({"a"}));
        settings.setValue("variable/formula", QStringList({"<p>*2"}));
        settings.setValue("variable/position", QStringList({"0"}));
    }
    const QString path = settingsPath(application);
    const QString report = QStringList({"Some settings could not be read and took their defaults.",
                                        path + ": the stored preferences are damaged",
                                        "Took their defaults: every setting but the user formula variables.",
                                        "The file as it was is kept as " + path + ".damaged."})
                               .join('\n');
    CPreferences preferences;
    preferences.loadPreferences("MORVEK", application);
    EXPECT_EQ(preferences.takeLoadReport(), report);
    EXPECT_TRUE(preferences.isEmpty());
    EXPECT_EQ(preferences.m_nPointSize, 8);
    EXPECT_EQ(preferences.m_VariableFormulaList, QStringList{"<p>*2"});
    // After the failed load the file holds the bytes of an empty pack in place of the damaged
    // ones.
    EXPECT_EQ(QSettings(QSettings::UserScope, "MORVEK", application).value("data").toByteArray(),
              CDataPack().saveToByteArray());

    // What was read went back whole: the next start reads it without a word.
    CPreferences next;
    next.loadPreferences("MORVEK", application);
    EXPECT_EQ(next.takeLoadReport(), QString());
    EXPECT_EQ(next.m_VariableNameList, QStringList{"a"});
    // A second load that still found damage would have put another copy aside under the next free
    // name.
    EXPECT_FALSE(QFileInfo::exists(path + ".damaged.2"));
}

// A settings file that is no file is not read (a pipe is never waited on) and goes aside as it
// is; one that is damaged keeps what can be read, key by key, and is copied aside before the
// readable part is written back. Each is told once, with the path and why.
TEST(CPreferences, ASettingsFileThatIsNoFileOrIsDamagedIsKeptAsideAndWhatItHoldsIsKept)
{
    // Handed over by reference, so that a case which needs a pipe can keep its guard here. It is
    // null for the other cases, which is what the check on readers below asks.
    std::unique_ptr<CPipeGuard> pipe;
    for (const SDamagedSettingsFile& kind : damagedSettingsFiles(pipe)) {
        SCOPED_TRACE(kind.name);
        const QString application = storeName();
        const QString path = SettingsStore::fileName("MORVEK", application);
        // If the two ways to the path disagreed, the damage would be done to a file the
        // preferences never open.
        ASSERT_EQ(path, settingsPath(application));
        // The settings directory may not exist yet, and the damaged file is made directly, without
        // QSettings to create it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QByteArray made;
        ASSERT_TRUE(remakeSettingsFile(kind, path, &made));
        // Noted before the load, because afterwards the path may hold something else. A link has
        // to be put aside as a link, not as a copy of what it points to.
        const bool wasLink = QFileInfo(path).isSymLink();

        CPreferences loaded;
        loaded.loadPreferences("MORVEK", application);
        EXPECT_EQ(loaded.takeLoadReport(), kind.report(path).join('\n'));
        kind.expectKept(loaded);
        // Opening a pipe to read it could wait without end for a writer, so the load has to find
        // out what it is without opening it.
        if (pipe)
            EXPECT_EQ(pipe->readers(), 0);
        // What was there is kept beside the store's file, as it was; what was read is back in its place.
        expectKeptAside(kind, path, made);
        EXPECT_EQ(QFileInfo(path + ".damaged").isSymLink(), wasLink);
        // What was moved away leaves no regular file behind; what was copied aside leaves the
        // rewritten readable part.
        EXPECT_EQ(QFileInfo(path).isFile(), !kind.movedAside);
        // The settings are saved in a regular file again, and the next start reads them without a word.
        loaded.savePreferences("MORVEK", application);
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        CPreferences next;
        next.loadPreferences("MORVEK", application);
        EXPECT_EQ(next.takeLoadReport(), QString());
        kind.expectKept(next);
        // Ends this case's pipe, so the next kind isn't checked against it.
        pipe.reset();
    }
}

// The store opens over a regular file, over nothing yet and over a link to nothing, never over a
// pipe; a save leaves the pipe as it is.
TEST(CPreferences, TheStoreIsOpenedOnlyOverARegularFile)
{
    const QString application = storeName();
    const QString path = SettingsStore::fileName("MORVEK", application);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    EXPECT_EQ(SettingsStore::problem("MORVEK", application), QString());
    EXPECT_TRUE(SettingsStore::open("MORVEK", application));
    // Linking fails if something is at the path already, so success also shows that opening the
    // store has created no file.
    ASSERT_TRUE(QFile::link(path + ".gone", path));
    EXPECT_EQ(SettingsStore::problem("MORVEK", application), QString());
    // Removes the link itself, since its target never existed, and frees the path for the pipe.
    ASSERT_TRUE(QFile::remove(path));
    CPipeGuard pipe(path);
    ASSERT_TRUE(pipe.made());
    QString why;
    EXPECT_FALSE(SettingsStore::open("MORVEK", application, &why));
    EXPECT_EQ(why, "it is a named pipe (FIFO), not a regular file");
    // A save leaves the pipe a pipe.
    CPreferences preferences;
    preferences.setParameter("Basic.KeyPreset", 2LL, 0LL);
    preferences.savePreferences("MORVEK", application);
    EXPECT_FALSE(QFileInfo(path).isFile());
    // The save did not open the pipe for reading either, for instance to merge with older
    // settings.
    EXPECT_EQ(pipe.readers(), 0);
    QFile::remove(path);
}

TEST(CPreferences, AssignmentKeepsTheAcceleratorTable)
{
    CPreferences source;
    source.m_dDrawingScale = 3.0;
    source.m_VariableIdList = QStringList{"4"};
    source.setParameter("GUI.Theme", 2LL, 0LL);
    CPreferences target;
    // Changed before the assignment and not present in the source, so it tells a kept table from a
    // copied one.
    target.m_KeyAccelerators[0][0] = SKeyAccelerator(true, true, true, 1);
    target = source;
    EXPECT_EQ(target.m_KeyAccelerators[0][0].getName(),
              QString("Left Mouse Button + Middle Mouse Button + Right Mouse Button + Drag"));
    // The members and the pack do come from the source; the accelerator table is the exception.
    EXPECT_EQ(target.m_dDrawingScale, 3.0);
    EXPECT_EQ(target.m_VariableIdList, QStringList{"4"});
    EXPECT_EQ(target.getParameterInt("GUI.Theme", 0), 2);
}

TEST(CPreferences, SettingsFileIsPrivateToItsOwner)
{
    const QString application = storeName();
    CPreferences preferences;
    // Nothing has been set, but the save still creates the file whose permissions are read.
    preferences.savePreferences("MORVEK", application);
    const QFile::Permissions permissions = QFile::permissions(settingsPath(application));
    EXPECT_EQ(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // A file that does not exist would have no permissions at all and pass the check above; the
    // owner's read right shows that there is one.
    EXPECT_TRUE(permissions & QFile::ReadOwner);
}

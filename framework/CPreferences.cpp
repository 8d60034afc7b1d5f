/*
 * Keeps the application's preferences in a keyed data pack, with faster copies of often-read
 * values beside it, and moves them to and from the settings store. Loading salvages what it can
 * from a damaged store, resets numbers outside their range, lifts passwords out of the pack,
 * rebuilds the cached members and then writes a repaired store back. Saving works on a copy of the
 * pack whose passwords are blanked, since these go to the secret store under the organization and
 * application names last used. The same object also holds the user formula variables as parallel
 * lists, the remote servers, the font increment and the mouse and key bindings per preset. Code
 * that writes the pack directly must refresh the cached members itself, except for keys under
 * "Data.".
 */
#include "framework/CPreferences.h"

#include "framework/CDebugger.h"
#include "framework/IPrompt.h"
#include "framework/ISecretStore.h"
#include "framework/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRadialGradient>
#include <QSettings>
#include <QTableWidget>
#include <QTreeWidget>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace
{
const QColor White(255, 255, 255);

// Builds the name of one field of one server: id 3 with "Host" gives "Remote.3.Host". The password
// field uses the same text as its name in the secret store, so a change of this format would
// orphan the secrets already kept there.
QString remoteKey(long long id, const char* field)
{
    return QString("Remote.%1.%2").arg(id).arg(QLatin1String(field));
}

// Makes sure the settings file exists and only its owner may read or write it,
// before anything is written into it; later rewrites keep the mode.
void restrictSettingsFile(const QString& path)
{
    // An empty path means the settings store is not a file, so there is nothing to create or
    // restrict.
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
#ifdef Q_OS_UNIX
    // Without O_TRUNC an existing file keeps its contents. The mode 0600 counts only when this
    // call creates the file, so a new file is private from its first moment.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0)
        ::close(fd);
#endif
    // Covers the file that existed before with a wider mode, which the open call above leaves as
    // it was.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A free name beside the settings file for what it held: "<file>.damaged", "<file>.damaged.2", ...
QString keptName(const QString& path)
{
    QString name = path + QStringLiteral(".damaged");
    // exists() follows links and says no for a link whose target is gone, so the link itself is
    // asked for too. With "x.damaged" taken, n starts at 2 and "x.damaged.2" is tried next.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = QStringLiteral("%1.damaged.%2").arg(path).arg(n);
    return name;
}

// Moves what the path names (the entry itself: a pipe, a directory, a link) to a free name beside
// it without opening it; that name, or empty with the system's reason.
QString moveAside(const QString& path, QString* why)
{
    const QString kept = keptName(path);
    // The new name lies in the same directory, so the entry is only renamed and no contents are
    // read, which matters for a pipe that could block a reader. An existing target could be
    // replaced silently, hence the free name from keptName.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0)
        return kept;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

// Copies the regular file to a free name beside it, private to its owner; that name, or empty with why.
QString copyAside(const QString& path, QString* why)
{
    const QString kept = keptName(path);
    QFile file(path);
    // QFile::copy refuses to overwrite an existing file, so an earlier kept copy survives even if
    // the name was taken in the meantime.
    if (!file.copy(kept)) {
        *why = file.errorString();
        return QString();
    }
    // The copy can carry the wider mode of its source, so it is narrowed to the owner like the
    // settings file itself.
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return kept;
}

// The bytes of the stored pack as the settings store gives them. A line the file cuts short reads
// as a text that begins as a stored byte array does: its bytes are taken as they are, with cut set.
// Anything else holds no bytes: what it is, for the user.
QString storedPackBytes(const QVariant& value, QByteArray* bytes, bool* cut)
{
    *cut = false;
    // The normal case: the settings store recognised a complete byte array and has already decoded
    // it. An empty return text means that bytes were found.
    if (value.type() == QVariant::ByteArray) {
        *bytes = value.toByteArray();
        return QString();
    }
    const QLatin1String prefix("@ByteArray(");
    const QString text = value.toString();
    // A line without its closing bracket comes back as plain text. "@ByteArray(abc" yields the
    // bytes "abc" with cut set, and toLatin1 turns each character back into the one byte it stood
    // for.
    if (value.type() == QVariant::String && text.startsWith(prefix)) {
        *bytes = text.mid(prefix.size()).toLatin1();
        *cut = true;
        return QString();
    }
    if (value.type() == QVariant::String) {
        // Keeps the message short when the entry holds a long text: 41 characters are shown as the
        // first 40 followed by three dots.
        const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
        return QStringLiteral("the entry \"data\" holds the text \"%1\", not the stored preferences").arg(shown);
    }
    return QStringLiteral("the entry \"data\" holds a value of type %1, not the stored preferences")
        .arg(QLatin1String(value.typeName()));
}

// A key of the preferences as the user knows it: a group with what it holds.
QString groupText(const QString& key)
{
    static const struct
    {
        // The part of a preference key before its first dot. The comparison below is case
        // sensitive, so "Dravo" and "DRAVO" are two separate groups with their own texts.
        const char* key;
        const char* text;
    } groups[] = {{"Remote", "the remote servers"},
                  {"Basic", "mouse, keyboard and key preset"},
                  {"Display", "points, lines, axes and scale"},
                  {"Color", "colours"},
                  {"Data", "font size, memory limit, debug level and angle limit"},
                  {"GUI", "theme"},
                  {"IO", "recent files and folder"},
                  {"Dravo", "the Dravo solver and phantom detail"},
                  {"DRAVO", "the Dravo input files and path translations"}};
    for (const auto& group : groups)
        if (key == QLatin1String(group.key))
            return QStringLiteral("\"%1\" (%2)").arg(key, QLatin1String(group.text));
    // A group without an entry in the table is still named to the user, just without a
    // description.
    return QStringLiteral("\"%1\"").arg(key);
}

// A font's point size plus the increment, at least 1; pixel-sized fonts keep their size. The
// increment is bounded first, so that no value of it makes the sum overflow.
QFont grownFont(QFont font, long long increment)
{
    // Qt reports a point size of -1 for a font set in pixels, and such a font passes through
    // unchanged.
    if (font.pointSize() > 0) {
        const long long step = qBound(-(long long)INT_MAX, increment, (long long)INT_MAX);
        // The sum is formed as long long and bounded again before it narrows to int. Size 9 with
        // increment 2 gives 11, size 9 with -10 would give -1 and becomes 1, and a sum above
        // INT_MAX stays at INT_MAX.
        font.setPointSize(int(qBound(1LL, font.pointSize() + step, (long long)INT_MAX)));
    }
    return font;
}

// The stored numbers with the range the preferences dialog offers for them, and their defaults.
struct SIntegerRange
{
    const char* key;
    // Both ends belong to the range. The default must lie inside it, or a value just reset would
    // be rejected again at the next load.
    long long min, max, def;
};
// The defaults repeat those given to the getters in initializeQuickData, refreshThreadCopies and
// fontIncrement, so a change must be made in both places. The LL suffix is needed because 100 <<
// 30 is 107374182400, beyond a 32-bit int.
const SIntegerRange StoredIntegerRanges[] = {
    {"Data.FontInc", -10, 10, 0},
    {"Display.PointSize", 1, 20, 8},
    {"Basic.ZoomSensitivity", 1, 200, 50},
    {"Basic.KeyPreset", 0, KeyPresetCount - 1, 0},
    {"GUI.Theme", 0, 3, 0},
    {"Dravo.PhantomDetail", 0, 3, 0},
    {"Data.MemoryLimitByte", 0, 100LL << 30, 0},
};
struct SRealRange
{
    const char* key;
    double min, max, def;
};
// Kept apart from the integer table because these keys are read and written as doubles. The ends
// are inclusive here as well.
const SRealRange StoredRealRanges[] = {
    {"Display.LineThickness", 0.1, 10.0, 2.0},
    {"Basic.MouseSensitivity", 0.01, 2.0, 0.05},
    {"Basic.KeyboardSensitivity", 0.01, 2.0, 0.1},
};

// Takes the numbers as text so that integer and real ranges share one message. It goes to the
// debug log alone and does not become part of the load report shown to the user.
void reportOutsideRange(const QString& key, const QString& value, const QString& min, const QString& max)
{
    Debugger()->Debug(QStringLiteral("Stored preference %1 = %2 lies outside %3 to %4; the default is used")
                          .arg(key, value, min, max));
}

// Numbers of a loaded pack outside their range go back to their defaults, each with a line in the debug log.
void checkStoredRanges(CDataPack& pack)
{
    for (const SIntegerRange& range : StoredIntegerRanges) {
        const QString key = QLatin1String(range.key);
        // A key that is absent reads as its default, which lies inside the range, so it passes
        // without a log line.
        const long long value = pack.getParameterInt(key, range.def);
        if (value >= range.min && value <= range.max)
            continue;
        reportOutsideRange(key, QString::number(value), QString::number(range.min), QString::number(range.max));
        // A stored Display.PointSize of 25 fails the upper limit 20 and is written back as 8, so
        // that later getters no longer see the bad number.
        pack.setParameter(key, range.def, range.def);
    }
    for (const SRealRange& range : StoredRealRanges) {
        const QString key = QLatin1String(range.key);
        const double value = pack.getParameterDouble(key, range.def);
        // The test asks whether the value is inside rather than outside: a NaN fails both
        // comparisons and so is reset to the default too.
        if (value >= range.min && value <= range.max)
            continue;
        reportOutsideRange(key, QString::number(value), QString::number(range.min), QString::number(range.max));
        pack.setParameter(key, range.def, range.def);
    }
}
}

CPreferences::CPreferences()
{
    // Must be filled before initializeQuickData runs, because the background brush built there
    // takes its colours from this list while the pack holds none. An empty list would make the
    // whole gradient white.
    m_DefaultBackgroundColors = {QColor(105, 146, 182), QColor(81, 113, 150), QColor(16, 56, 121), White};
    m_dDrawingScale = 1.0;
    fillKeyAccelerators();
    initializeQuickData();
}

// Runs the default constructor first, since the assignment copies neither the accelerator table
// nor the default background colours and relies on both being filled already.
CPreferences::CPreferences(const CPreferences& other) : CPreferences()
{
    *this = other;
}

CPreferences::~CPreferences() = default;

// Carries the pack over in its serialized form and then the members that live outside it. A member
// added to the class must be added here too if copies and reset() are to carry it; the load report
// is deliberately not among those copied.
CPreferences& CPreferences::operator=(const CPreferences& other)
{
    if (this == &other)
        return *this;
    // The pack has to be in place before initializeQuickData, which derives the cached members
    // from it. That call also refreshes the atomic copies, which cannot be assigned from another
    // object.
    loadFromByteArray(other.saveToByteArray(), -1.0);
    initializeQuickData();
    m_dDrawingScale = other.m_dDrawingScale;
    m_VariableIdList = other.m_VariableIdList;
    m_VariableNameList = other.m_VariableNameList;
    m_VariableFormulaList = other.m_VariableFormulaList;
    m_VariablePositionList = other.m_VariablePositionList;
    m_UsedVariableList = other.m_UsedVariableList;
    m_VariableCaseList = other.m_VariableCaseList;
    // The passwords travel separately because setRemoteServerPassword leaves an empty entry in the
    // pack. The set of changed ids goes along, so a copy that is saved still knows which secrets
    // have to be written.
    m_RemotePasswords = other.m_RemotePasswords;
    m_ChangedPasswordIds = other.m_ChangedPasswordIds;
    m_SessionPasswords = other.m_SessionPasswords;
    m_DoubtedPasswordIds = other.m_DoubtedPasswordIds;
    m_Organization = other.m_Organization;
    m_Application = other.m_Application;
    m_UnkeptStore = other.m_UnkeptStore;
    return *this;
}

void CPreferences::reset()
{
    *this = CPreferences();
}

// ---------------------------------------------------------------------------
// Quick data and colours

void CPreferences::initializeQuickData()
{
    // The members set from here on are snapshots of the pack, so this method has to run again
    // after the pack is replaced. Each default must agree with the one its setter passes, or an
    // unset key would read differently from a key set to its default.
    updateBackgroundBrush();
    m_bUseDisplayLists = getParameterBool("Basic.UseDisplayLists", true);
    m_bHighlightSelectInAnalyze = getParameterBool("Display.HighlightSelectInAnalyze", false);
    m_nPointSize = getParameterInt("Display.PointSize", 8);
    // Rounded through float exactly as setLineThickness does, so the member has the same value
    // after a load as after a set: 0.1 becomes about 0.1000000015 in both cases.
    m_dLineThickness = double(float(getParameterDouble("Display.LineThickness", 2.0)));
    m_nSelectionArea = getParameterInt("Basic.SelectionArea", 4);
    m_bShowAxes = getParameterBool("Display.ShowAxes", true);
    m_bShowScaling = getParameterBool("Display.ShowScaling", false);
    m_AxesColor = getParameterColor("Color.AxesColor", QColor(255, 0, 0));
    m_HighlightColor = getParameterColor("Color.HighlightColor", White);
    m_SelectColor = getParameterColor("Color.SelectColor", QColor(255, 0, 255));
    m_OutlineColor = getParameterColor("Color.OutlineColor", QColor(51, 153, 255));
    m_PreviewColor = getParameterColor("Color.PreviewColor", QColor(255, 153, 51));
    m_bUseOutlineColor = getParameterBool("Basic.UseOutlineColor", true);
    m_dMouseSensitivity = getParameterDouble("Basic.MouseSensitivity", 0.05);
    m_dKeyboardSensitivity = getParameterDouble("Basic.KeyboardSensitivity", 0.1);
    m_nZoomSensitivity = getParameterInt("Basic.ZoomSensitivity", 50);
    m_bZoomOnMouse = getParameterBool("Basic.ZoomOnMouse", true);
    m_bFlipZoomDirection = getParameterBool("Basic.FlipZoomDirection", false);
    // The view indexes the accelerator table with the preset on every event.
    const long long preset = getParameterInt("Basic.KeyPreset", 0);
    // Checked here as well as at load, because a preset written into the pack later never passes
    // checkStoredRanges. A preset of -1 or of KeyPresetCount falls back to 0 and keeps the table
    // index inside its bounds.
    m_nKeyPreset = preset >= 0 && preset < KeyPresetCount ? preset : 0;
    refreshThreadCopies();
}

// Brings the atomic copies up to date after a key has been written. Writing "Data.MemoryLimitByte"
// refreshes all three of them, while a key such as "Color.AxesColor" changes nothing here, which
// is why the setters below update their own members.
void CPreferences::parameterWritten(const QString& key)
{
    if (key.startsWith(QLatin1String("Data.")))
        refreshThreadCopies();
}

void CPreferences::refreshThreadCopies()
{
    // Relaxed order is enough because each value stands alone. A reader in another thread may see
    // the new debug level together with the old memory limit, so no code may rely on the three
    // changing as one.
    m_nDebugLevel.store(getParameterInt("Data.DebugLevel", 0), std::memory_order_relaxed);
    m_nMemoryLimit.store(getParameterInt("Data.MemoryLimitByte", 0), std::memory_order_relaxed);
    m_dAngleLimit.store(getParameterDouble("Data.AngleLimit", 0.5235987755982988), std::memory_order_relaxed);
}

void CPreferences::updateBackgroundBrush()
{
    // The coordinates are fractions of the painted shape: the centre lies in its middle and the
    // radius is one full side. A corner is about 0.71 away from the centre, so the colour there is
    // roughly three quarters of the way from background colour 1 to colour 2.
    QRadialGradient gradient(QPointF(0.5, 0.5), 1.0, QPointF(0.5, 0.5));
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0.0, getBackgroundColor(0));
    gradient.setColorAt(0.4, getBackgroundColor(1));
    gradient.setColorAt(0.8, getBackgroundColor(2));
    m_BackgroundBrush = QBrush(gradient);
}

QColor CPreferences::defaultBackgroundColor(long long index) const
{
    // Any index outside the list gives white instead of reading past its end. The list has four
    // entries, so index 3 is the last with a default of its own.
    return index >= 0 && index < m_DefaultBackgroundColors.size() ? m_DefaultBackgroundColors.at(int(index)) : White;
}

QColor CPreferences::getBackgroundColor(long long index) const
{
    return getParameterColor(QString("Color.BG.%1").arg(index), defaultBackgroundColor(index));
}

void CPreferences::setBackgroundColor(long long index, const QColor& color)
{
    // Writes the pack alone: the brush keeps its old colours until updateBackgroundBrush runs
    // again. The default passed here has to be the one getBackgroundColor uses for the same index.
    setParameter(QString("Color.BG.%1").arg(index), color, defaultBackgroundColor(index));
}

// Like the colour setters after it, it updates the pack for saving and the cached member for
// reading, since parameterWritten does not refresh colours. The default repeats the one in
// initializeQuickData.
void CPreferences::setHighlightColor(const QColor& color)
{
    setParameter("Color.HighlightColor", color, White);
    m_HighlightColor = color;
}

void CPreferences::setSelectColor(const QColor& color)
{
    setParameter("Color.SelectColor", color, QColor(255, 0, 255));
    m_SelectColor = color;
}

void CPreferences::setOutlineColor(const QColor& color)
{
    setParameter("Color.OutlineColor", color, QColor(51, 153, 255));
    m_OutlineColor = color;
}

void CPreferences::setAxesColor(const QColor& color)
{
    setParameter("Color.AxesColor", color, QColor(255, 0, 0));
    m_AxesColor = color;
}

void CPreferences::setPreviewColor(const QColor& color)
{
    setParameter("Color.PreviewColor", color, QColor(255, 153, 51));
    m_PreviewColor = color;
}

void CPreferences::setLineThickness(double thickness)
{
    // The width reaches OpenGL at once only if a context is current on the calling thread. Without
    // one the value is just stored, and whoever draws later has to apply it.
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->functions()->glLineWidth(float(thickness));
    // The pack keeps the full double, while the cached member below holds the value as OpenGL
    // receives it, rounded to float.
    setParameter("Display.LineThickness", thickness, 2.0);
    m_dLineThickness = double(float(thickness));
}

QString CPreferences::getRecentDirectory() const
{
    return getParameterString("IO.RecentDirectory", QString());
}

void CPreferences::setRecentDirectory(const QString& directory)
{
    setParameter("IO.RecentDirectory", directory, QString());
}

QStringList CPreferences::getRecentFiles() const
{
    return getParameterStringList("IO.RecentFiles", QStringList());
}

void CPreferences::setRecentFiles(const QStringList& files)
{
    // The list is stored as given: its length, order and duplicates are left to the caller.
    setParameter("IO.RecentFiles", files, QStringList());
}

// ---------------------------------------------------------------------------
// Settings store

void CPreferences::savePreferences(const QString& organization, const QString& application) const
{
    // Set before storePasswords runs, because secretService builds the name of the secret store's
    // section from these two. They can change in this const method, as can the password tables,
    // since they only record where and what was stored.
    m_Organization = organization;
    m_Application = application;

    // A password written straight into the pack goes to the secret store and stays out of the file.
    CDataPack stored(*this);
    // Works on the copy, so the pack of this object keeps its contents and only what is written to
    // the file loses the passwords.
    for (long long id : stored.getSubParameterIdList("Remote")) {
        const QString key = remoteKey(id, "Password");
        const QString inPack = stored.getParameterString(key, QString());
        // A password already known in memory wins over one in the pack, even if the known one is
        // empty because it was deleted. Otherwise an old pack entry could bring a removed password
        // back.
        if (!inPack.isEmpty() && !m_RemotePasswords.contains(id)) {
            m_RemotePasswords.insert(id, inPack);
            m_ChangedPasswordIds.insert(id);
        }
        stored.setParameter(key, QString(), QString());
    }
    // Done before the checks that may end the save early, so passwords reach the secret store even
    // when the settings file must not or cannot be written.
    storePasswords();

    const QString path = SettingsStore::fileName(organization, application);
    // loadPreferences sets this path when it could not copy a damaged file aside. Saving would
    // destroy the one remaining copy, so that store is skipped, while a store with another path is
    // still written.
    if (!m_UnkeptStore.isEmpty() && m_UnkeptStore == path) {
        Debugger()->Debug(QStringLiteral("The settings are not saved: %1 could not be kept aside").arg(path));
        return;
    }
    QString why;
    const std::unique_ptr<QSettings> settings = SettingsStore::open(organization, application, &why);
    if (!settings) {
        Debugger()->Debug(QStringLiteral("The settings are not saved: %1: %2").arg(path, why));
        return;
    }
    // The mode is narrowed before the first value is set, so the contents never sit in a file that
    // others may read.
    restrictSettingsFile(settings->fileName());
    settings->setValue("data", stored.saveToByteArray());
    settings->setValue("variable/id", m_VariableIdList);
    settings->setValue("variable/name", m_VariableNameList);
    settings->setValue("variable/formula", m_VariableFormulaList);
    settings->setValue("variable/position", m_VariablePositionList);
    // One entry per variable index: two variables give "variable/usedvar0" and
    // "variable/usedvar1". value(i) yields an empty list where the used list is shorter than the
    // id list.
    for (int i = 0; i < m_VariableIdList.size(); ++i)
        settings->setValue(QString("variable/usedvar%1").arg(i), m_UsedVariableList.value(i));
    // A formula of one simulation names no case: its entry is left out.
    for (int i = 0; i < m_VariableIdList.size(); ++i) {
        // Indexes shift when a variable is removed, so the entry may still hold the cases of the
        // formula that had this index at the last save. Removing it keeps them from being attached
        // to the wrong formula.
        const QString key = QString("variable/cases%1").arg(i);
        if (m_VariableCaseList.value(i).isEmpty())
            settings->remove(key);
        else
            settings->setValue(key, m_VariableCaseList.value(i));
    }
    // Writes the values out now instead of when the object is destroyed, so that the mode can be
    // set once more on the file that is then in place.
    settings->sync();
    restrictSettingsFile(settings->fileName());
}

// Goes through fixed stages: a store that is no regular file is moved away, the pack is read or
// salvaged, its numbers and passwords are checked, the cached members are rebuilt and the variable
// lists are read and evened out. Only then is a damaged file copied aside and a whole one saved.
// Problems gather in a report that takeLoadReport hands over.
void CPreferences::loadPreferences(const QString& organization, const QString& application)
{
    m_Organization = organization;
    m_Application = application;
    m_LoadReport.clear();
    const QString path = SettingsStore::fileName(organization, application);
    const QString shown = path.isEmpty() ? QStringLiteral("The settings store") : QDir::toNativeSeparators(path);
    QStringList report;

    // What is no regular file is not read: it goes aside as it is, and the next save writes a file.
    const QString notRegular = SettingsStore::problem(organization, application);
    if (!notRegular.isEmpty()) {
        QString why;
        // Moved rather than copied, because copying would have to open and read it.
        const QString kept = moveAside(path, &why);
        report << QStringLiteral("The settings could not be read: every setting took its default.")
               << QStringLiteral("%1: %2").arg(shown, notRegular);
        if (kept.isEmpty()) {
            report << QStringLiteral("It could not be moved aside (%1): changes to the settings are not saved while "
                                     "it is there.")
                          .arg(why);
        } else {
            report << QStringLiteral("What was there is kept as %1; the settings are saved in a new file.")
                          .arg(QDir::toNativeSeparators(kept));
        }
        // Nothing was read into the pack on this path, so the cached members are rebuilt from the
        // pack as it stands.
        initializeQuickData();
        m_LoadReport = report.join(QLatin1Char('\n'));
        return;
    }
    std::unique_ptr<QSettings> settings = SettingsStore::open(organization, application);
    if (!settings)
        return;

    // The stored pack: what of it can be read is kept, key by key.
    bool damaged = false;
    const QVariant data = settings->value("data");
    // A missing entry is the ordinary case of a first start and does not count as damage. The
    // variable lists below are read regardless.
    if (data.isValid()) {
        QByteArray bytes;
        bool cut = false;
        const QString notBytes = storedPackBytes(data, &bytes, &cut);
        if (!notBytes.isEmpty()) {
            damaged = true;
            report << QStringLiteral("%1: %2").arg(shown, notBytes)
                   << QStringLiteral("Took their defaults: every setting but the user formula variables.");
        } else if (!loadFromByteArray(bytes, -1.0) || cut) {
            damaged = true;
            // Reached when the pack is rejected as a whole, or when the line was cut short even
            // though the bytes happened to load. The salvage takes over the keys it can still read
            // and names those it lost.
            const SDataPackSalvage salvage = loadReadablePart(bytes, -1.0);
            report << QStringLiteral("%1: %2").arg(shown, cut ? QStringLiteral("the stored preferences end early (the "
                                                                               "file is cut short)")
                                                              : QStringLiteral("the stored preferences are damaged"));
            if (salvage.kept == 0) {
                report << QStringLiteral("Took their defaults: every setting but the user formula variables.");
            } else {
                QStringList lost;
                for (const QString& key : salvage.lost)
                    lost << groupText(key);
                // Completes the sentence for the user. With "Color" lost and the rest unread, the
                // report says: Took their defaults: "Color" (colours), every setting stored after
                // them. With no lost key named, the wording refers to the kept ones instead.
                if (salvage.restUnread || cut)
                    lost << (lost.isEmpty() ? QStringLiteral("every setting stored after those kept")
                                            : QStringLiteral("every setting stored after them"));
                report << QStringLiteral("Kept: %1 settings.").arg(salvage.kept);
                if (!lost.isEmpty())
                    report << QStringLiteral("Took their defaults: %1.").arg(lost.join(QStringLiteral(", ")));
            }
        }
    }
    // Has to come before initializeQuickData, or the cached members would take over the numbers
    // outside their range. A reset here does not count as damage, so by itself it reaches the file
    // only with the next save.
    checkStoredRanges(*this);
    const bool passwordsMoved = takePasswordsFromPack();
    initializeQuickData();

    // The present list serves as the fallback, so a key missing from the store leaves the
    // variables of this object as they are.
    m_VariableIdList = settings->value("variable/id", m_VariableIdList).toStringList();
    m_VariableNameList = settings->value("variable/name", m_VariableNameList).toStringList();
    m_VariableFormulaList = settings->value("variable/formula", m_VariableFormulaList).toStringList();
    m_VariablePositionList = settings->value("variable/position", m_VariablePositionList).toStringList();
    // Collected in a new list because the old one is still needed as the fallback for each index
    // during the loop.
    QVector<QStringList> used;
    for (int i = 0; i < m_VariableIdList.size(); ++i)
        used.append(settings->value(QString("variable/usedvar%1").arg(i), m_UsedVariableList.value(i)).toStringList());
    m_UsedVariableList = used;
    QVector<QStringList> cases;
    for (int i = 0; i < m_VariableIdList.size(); ++i)
        cases.append(settings->value(QString("variable/cases%1").arg(i), m_VariableCaseList.value(i)).toStringList());
    m_VariableCaseList = cases;

    // Lists of different lengths come from a damaged store: keep the entries all lists have.
    const int count = qMin(qMin(m_VariableIdList.size(), m_VariableNameList.size()),
                           qMin(m_VariableFormulaList.size(), m_VariablePositionList.size()));
    // The shortest and the longest list are compared. With 3 ids, 3 names, 2 formulas and 3
    // positions the count is 2 and the longest is 3, so the first two variables are kept and the
    // store counts as damaged.
    if (qMax(qMax(m_VariableIdList.size(), m_VariableNameList.size()),
             qMax(m_VariableFormulaList.size(), m_VariablePositionList.size())) != count) {
        damaged = true;
        report << QStringLiteral("%1: the user formula variables are stored in lists of different lengths (ids %2, "
                                 "names %3, formulas %4, positions %5): the first %6 kept")
                      .arg(shown)
                      .arg(m_VariableIdList.size())
                      .arg(m_VariableNameList.size())
                      .arg(m_VariableFormulaList.size())
                      .arg(m_VariablePositionList.size())
                      .arg(count);
    }
    m_VariableIdList = m_VariableIdList.mid(0, count);
    m_VariableNameList = m_VariableNameList.mid(0, count);
    m_VariableFormulaList = m_VariableFormulaList.mid(0, count);
    m_VariablePositionList = m_VariablePositionList.mid(0, count);
    // These two were built above with one entry per id, and count is never more than the number of
    // ids, so resizing can only shorten them.
    m_UsedVariableList.resize(count);
    m_VariableCaseList.resize(count);
    // Closes the store before its file is copied and before savePreferences opens it again, so two
    // settings objects do not work on it at once.
    settings.reset();

    if (damaged) {
        // The file as it was goes beside the new one before anything is written over it (where the
        // store is a file).
        QString why;
        const QString kept = path.isEmpty() ? QString() : copyAside(path, &why);
        report.prepend(QStringLiteral("Some settings could not be read and took their defaults."));
        if (path.isEmpty()) {
            report << QStringLiteral("What was read is stored again.");
        } else if (kept.isEmpty()) {
            // Makes savePreferences leave this file alone from now on. The save below is then
            // still called, but only stores the passwords and logs that the settings were not
            // written.
            m_UnkeptStore = path;
            report << QStringLiteral("It could not be kept aside (%1): nothing is written over it, and changes to the "
                                     "settings are not saved.")
                          .arg(why);
        } else {
            report << QStringLiteral("The file as it was is kept as %1.").arg(QDir::toNativeSeparators(kept));
        }
        m_LoadReport = report.join(QLatin1Char('\n'));
    }
    // What was read is written back at once, so the next start finds it whole; a password stored by
    // an older version leaves the file.
    if (damaged || passwordsMoved)
        savePreferences(organization, application);
}

QString CPreferences::takeLoadReport()
{
    // Swapping empties the member, so a report is handed out once and a second call returns an
    // empty text.
    QString report;
    report.swap(m_LoadReport);
    return report;
}

// ---------------------------------------------------------------------------
// Font size increment

long long CPreferences::fontIncrement(bool apply) const
{
    // Without apply the increment is 0, and the callers still run through grownFont, which then
    // leaves a point size as it is.
    return apply ? getParameterInt("Data.FontInc", 0) : 0;
}

void CPreferences::updateFont(QWidget* widget, bool apply)
{
    if (!widget)
        return;
    const long long increment = fontIncrement(apply);
    const QObjectList children = widget->children();
    widget->setFont(grownFont(widget->font(), increment));
    for (QObject* child : children)
        if (auto* childWidget = qobject_cast<QWidget*>(child))
            updateFont(childWidget, apply);
}

// Items keep fonts of their own in Qt::FontRole, which a change of the widget's font does not
// alter, so trees, tables and lists each have an overload. Here the header and the top-level items
// are changed. Each call adds to the size already set: 9 with increment 2 becomes 11 and then 13,
// so an item should pass through once.
void CPreferences::updateFont(QTreeWidget* tree, bool apply)
{
    if (!tree)
        return;
    const long long increment = fontIncrement(apply);
    if (QTreeWidgetItem* header = tree->headerItem())
        for (int column = 0; column < tree->columnCount(); ++column)
            header->setData(column, Qt::FontRole,
                            grownFont(header->data(column, Qt::FontRole).value<QFont>(), increment));
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        updateFont(tree->topLevelItem(i), apply);
}

void CPreferences::updateFont(QTreeWidgetItem* item, bool apply)
{
    // An item that is not yet in a tree has no column count to ask for, so only its first column
    // is changed. The overload with a column number serves such items.
    if (item)
        updateFont(item, item->treeWidget() ? item->treeWidget()->columnCount() : 1, apply);
}

void CPreferences::updateFont(QTreeWidgetItem* item, int columns, bool apply)
{
    if (!item)
        return;
    const long long increment = fontIncrement(apply);
    // A column without a font of its own yields a default QFont, which is the application's font,
    // and grows from that size.
    for (int column = 0; column < columns; ++column)
        item->setData(column, Qt::FontRole, grownFont(item->data(column, Qt::FontRole).value<QFont>(), increment));
}

void CPreferences::updateFont(QTableWidget* table, bool apply)
{
    if (!table)
        return;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (QTableWidgetItem* item = table->item(row, column))
                updateFont(item, apply);
}

void CPreferences::updateFont(QTableWidgetItem* item, bool apply)
{
    if (!item)
        return;
    const long long increment = fontIncrement(apply);
    item->setData(Qt::FontRole, grownFont(item->data(Qt::FontRole).value<QFont>(), increment));
}

void CPreferences::updateFont(QListWidget* list, bool apply)
{
    if (!list)
        return;
    const long long increment = fontIncrement(apply);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setData(Qt::FontRole, grownFont(item->data(Qt::FontRole).value<QFont>(), increment));
    }
}

// ---------------------------------------------------------------------------
// User formula variables

QVector<int> CPreferences::variableIndexes(long long position) const
{
    // Positions are stored as text and compared as text, so the number is converted once rather
    // than parsing each entry. The indexes come out in ascending order.
    const QString text = QString::number(position);
    QVector<int> indexes;
    for (int i = 0; i < m_VariablePositionList.size(); ++i)
        if (m_VariablePositionList.at(i) == text)
            indexes.append(i);
    return indexes;
}

// The id, name and formula lists for one position are built from the same indexes, so entry k of
// each describes the same variable as long as no variable changes between the calls.
QVector<long long> CPreferences::VariableIdList(long long position) const
{
    QVector<long long> ids;
    for (int i : variableIndexes(position))
        ids.append(m_VariableIdList.value(i).toInt());
    return ids;
}

QStringList CPreferences::VariableNameList(long long position) const
{
    QStringList names;
    // value(i) gives an empty text when this list is shorter than the position list, so the result
    // keeps its length and stays in step with the ids.
    for (int i : variableIndexes(position))
        names.append(m_VariableNameList.value(i));
    return names;
}

QStringList CPreferences::VariableFormulaList(long long position) const
{
    QStringList formulas;
    for (int i : variableIndexes(position))
        formulas.append(m_VariableFormulaList.value(i));
    return formulas;
}

void CPreferences::collectDependants(const QString& id, QStringList& result) const
{
    // The result doubles as the visited set, so a damaged table whose
    // formulas use each other cannot send the walk round in circles.
    for (int i = 0; i < m_VariableIdList.size(); ++i) {
        // Searches for variables whose formula uses the given id, then for those that use them. If
        // 2 uses 1 and 3 uses 2, starting from 1 adds 2 and, through the recursion, 3.
        const QString& dependant = m_VariableIdList.at(i);
        if (dependant == id || !m_UsedVariableList.value(i).contains(id) || result.contains(dependant))
            continue;
        result.append(dependant);
        collectDependants(dependant, result);
    }
}

QStringList CPreferences::EffectedVariable(const QString& id) const
{
    // The variable itself comes first and is in the result from the start, so a formula that leads
    // back to it ends the walk. It is listed even if the table does not hold it.
    QStringList result{id};
    collectDependants(id, result);
    return result;
}

void CPreferences::RemoveVariableFormula(long long id)
{
    const QString text = QString::number(id);
    if (!m_VariableIdList.contains(text))
        return;
    // Removes the variable and whatever depends on it, since a formula left behind would refer to
    // an id that no longer exists. The list of affected ids is complete before the first removal
    // changes the table.
    for (const QString& affected : EffectedVariable(text)) {
        // Looked up afresh each time because earlier removals shift the rest. With ids 4, 5 and 6,
        // where 6 uses 4, removing 4 moves 6 from index 2 to index 1.
        const int index = m_VariableIdList.indexOf(affected);
        if (index < 0)
            continue;
        m_VariableIdList.removeAt(index);
        // Each list is checked on its own, because an index valid for the ids may lie past the end
        // of a shorter list.
        if (index < m_VariablePositionList.size())
            m_VariablePositionList.removeAt(index);
        if (index < m_VariableNameList.size())
            m_VariableNameList.removeAt(index);
        if (index < m_VariableFormulaList.size())
            m_VariableFormulaList.removeAt(index);
        if (index < m_UsedVariableList.size())
            m_UsedVariableList.remove(index);
        if (index < m_VariableCaseList.size())
            m_VariableCaseList.remove(index);
    }
}

void CPreferences::UpdateVariableFormula(long long id, long long position, const QString& name, const QString& formula,
                                         const QStringList& usedIds, const QStringList& cases)
{
    const QString text = QString::number(id);
    // An id already in the table is overwritten in place and keeps its index, while a new one is
    // added at the end.
    int index = m_VariableIdList.indexOf(text);
    if (index < 0) {
        index = m_VariableIdList.size();
        m_VariableIdList.append(text);
    }
    // The five lists keep one length.
    for (QStringList* list : {&m_VariablePositionList, &m_VariableNameList, &m_VariableFormulaList})
        while (list->size() < m_VariableIdList.size())
            list->append(QString());
    m_UsedVariableList.resize(m_VariableIdList.size());
    m_VariableCaseList.resize(m_VariableIdList.size());
    m_VariablePositionList[index] = QString::number(position);
    m_VariableNameList[index] = name;
    m_VariableFormulaList[index] = formula;
    // These ids are what EffectedVariable searches, so they have to name each variable the formula
    // uses, or a later removal would leave this formula behind.
    m_UsedVariableList[index] = usedIds;
    m_VariableCaseList[index] = cases;
}

// ---------------------------------------------------------------------------
// Remote servers

long long CPreferences::addRemoteServer(const QString& name, const QString& host, long long port,
                                        const QString& user, long long authenticationType, const QString& password,
                                        const QString& keyFile)
{
    const QVector<long long> ids = getSubParameterIdList("Remote");
    // The new id is one above the highest in use: 1, 2 and 5 give 6, and the gap at 3 stays open.
    // An empty list gives 1.
    long long id = 1;
    for (long long used : ids)
        id = qMax(id, used + 1);
    // Ids are read back as 32-bit numbers: past the top, take the lowest free one.
    if (id > INT_MAX)
        for (id = 1; ids.contains(id); ++id) {
        }
    setRemoteServerName(id, name);
    setRemoteServerHost(id, host);
    setRemoteServerPort(id, port);
    setRemoteServerUser(id, user);
    setRemoteServerAuthenticationType(id, authenticationType);
    // Even an empty password is recorded as changed, so the next save removes a secret that an
    // earlier server may have left under this id.
    setRemoteServerPassword(id, password);
    setRemoteServerKeyFile(id, keyFile);
    return id;
}

void CPreferences::deleteRemoteServer(long long id)
{
    // The password goes in any case, so a later server of the same id cannot inherit it.
    m_RemotePasswords.insert(id, QString());
    m_ChangedPasswordIds.insert(id);
    m_SessionPasswords.remove(id);
    m_DoubtedPasswordIds.remove(id);
    if (getRemoteServerIndex(id) < 0)
        return;
    clearSubParameter(QString("Remote.%1").arg(id));
}

long long CPreferences::getRemoteServerCount() const
{
    return getSubParameterIdList("Remote").size();
}

long long CPreferences::getRemoteServerIndex(long long id) const
{
    // An id that is not in the pack gives -1, which deleteRemoteServer uses as its test for
    // existence.
    return getSubParameterIdList("Remote").indexOf(id);
}

QString CPreferences::getRemoteServerName(long long id) const
{
    return getParameterString(remoteKey(id, "Name"), QString());
}

QString CPreferences::getRemoteServerHost(long long id) const
{
    return getParameterString(remoteKey(id, "Host"), QString());
}

long long CPreferences::getRemoteServerPort(long long id) const
{
    return getParameterInt(remoteKey(id, "Port"), 0);
}

QString CPreferences::getRemoteServerUser(long long id) const
{
    return getParameterString(remoteKey(id, "User"), QString());
}

QString CPreferences::getRemoteServerAddress(long long id) const
{
    return remoteServerAddress(getRemoteServerUser(id), getRemoteServerHost(id), getRemoteServerPort(id));
}

QString CPreferences::remoteServerAddress(const QString& user, const QString& host, long long port)
{
    // A host that contains colons, as an IPv6 address does, is put in brackets so that the port
    // stays distinguishable. User "u", host "a:b" and port 22 give "u@[a:b]:22"; without a user
    // the part up to the at sign is left out.
    const QString where = host.contains(QLatin1Char(':')) ? QString("[%1]").arg(host) : host;
    const QString address = QString("%1:%2").arg(where).arg(port);
    return user.isEmpty() ? address : QString("%1@%2").arg(user, address);
}

long long CPreferences::getRemoteServerAuthenticationType(long long id) const
{
    return getParameterInt(remoteKey(id, "AuthenticationType"), 0);
}

QString CPreferences::getRemoteServerPassword(long long id) const
{
    // The order is: the known password, then one still in the pack, then the secret store. The
    // password typed for this session is used only where the kept one is empty.
    auto known = m_RemotePasswords.constFind(id);
    if (known != m_RemotePasswords.constEnd())
        return known.value().isEmpty() ? m_SessionPasswords.value(id) : known.value();
    const QString inPack = getParameterString(remoteKey(id, "Password"), QString());
    if (!inPack.isEmpty())
        return inPack;
    QString secret;
    if (!SecretStore().readSecret(secretService(), remoteKey(id, "Password"), &secret))
        secret.clear();
    // The answer is remembered even when it is empty or the read failed, so the secret store is
    // asked at most once per id until the password is set again.
    m_RemotePasswords.insert(id, secret);
    return secret.isEmpty() ? m_SessionPasswords.value(id) : secret;
}

QString CPreferences::getRemoteServerKeyFile(long long id) const
{
    return getParameterString(remoteKey(id, "KeyFile"), QString());
}

void CPreferences::setRemoteServerName(long long id, const QString& name)
{
    setParameter(remoteKey(id, "Name"), name, QString());
}

void CPreferences::setRemoteServerHost(long long id, const QString& host)
{
    setParameter(remoteKey(id, "Host"), host, QString());
}

void CPreferences::setRemoteServerPort(long long id, long long port)
{
    setParameter(remoteKey(id, "Port"), port, 0LL);
}

void CPreferences::setRemoteServerUser(long long id, const QString& user)
{
    setParameter(remoteKey(id, "User"), user, QString());
}

void CPreferences::setRemoteServerAuthenticationType(long long id, long long type)
{
    setParameter(remoteKey(id, "AuthenticationType"), type, 0LL);
}

void CPreferences::setRemoteServerPassword(long long id, const QString& password)
{
    // The pack entry is blanked so that the password cannot reach the settings file. The secret
    // store itself is not touched until the next save.
    setParameter(remoteKey(id, "Password"), QString(), QString());
    m_RemotePasswords.insert(id, password);
    m_ChangedPasswordIds.insert(id);
    // A typed password would otherwise still be returned after the kept one is set to empty,
    // because the session password is the fallback.
    m_SessionPasswords.remove(id);
}

void CPreferences::setRemoteServerKeyFile(long long id, const QString& keyFile)
{
    setParameter(remoteKey(id, "KeyFile"), keyFile, QString());
}

bool CPreferences::askRemoteServerPassword(long long id, QWidget* parent, QString* password)
{
    QString known = getRemoteServerPassword(id);
    // The user is asked only when no password is known. Cancelling returns false and leaves both
    // the caller's variable and the session table untouched.
    if (known.isEmpty()) {
        const QString label = QString("Password of %1 on %2:").arg(getRemoteServerUser(id), getRemoteServerHost(id));
        if (!Prompt().password(parent, "Remote Server", label, &known))
            return false;
        // Kept for this session; only setRemoteServerPassword makes it last.
        m_SessionPasswords.insert(id, known);
    }
    if (password)
        *password = known;
    return true;
}

void CPreferences::forgetRemoteServerPassword(long long id, const QString& refused)
{
    // Acts only if the refused password is still the current one, so a newer password entered
    // while the attempt was running is not lost.
    if (refused.isEmpty() || getRemoteServerPassword(id) != refused)
        return;
    // The session entry goes first, which shows where the refused password came from. If nothing
    // remains, it was only typed and the work is done; otherwise the kept one has to go too.
    m_SessionPasswords.remove(id);
    // What is left is a kept password, which the refused one then was.
    if (getRemoteServerPassword(id).isEmpty())
        return;
    // Marks the id as changed with an empty password. If the removal from the store below fails,
    // the mark stays and the next save tries again.
    setRemoteServerPassword(id, QString());
    // Taken out of the store now: a later start would try it again.
    if (SecretStore().removeSecret(secretService(), remoteKey(id, "Password")))
        m_ChangedPasswordIds.remove(id);
}

void CPreferences::replaceRemoteServerPassword(long long id, const QString& old, const QString& password)
{
    if (old.isEmpty() || password.isEmpty() || getRemoteServerPassword(id) != old)
        return;
    // Keeps the new password where the old one was: one typed for the session stays in the
    // session, while a kept one is replaced and written to the secret store at the next save.
    if (m_SessionPasswords.value(id) == old && m_RemotePasswords.value(id).isEmpty())
        m_SessionPasswords.insert(id, password);
    else
        setRemoteServerPassword(id, password);
}

void CPreferences::setRemoteServerPasswordDoubted(long long id, bool doubted)
{
    // The mark says nothing about the password itself, which stays in use. It lives in memory only
    // and is not written by savePreferences.
    if (doubted)
        m_DoubtedPasswordIds.insert(id);
    else
        m_DoubtedPasswordIds.remove(id);
}

bool CPreferences::canKeepRemoteServerPasswords() const
{
    return SecretStore().isAvailable(secretService());
}

bool CPreferences::takePasswordsFromPack()
{
    // The result tells loadPreferences that the file still holds a password, so that it saves at
    // once and the plain text leaves the file.
    bool found = false;
    for (long long id : getSubParameterIdList("Remote")) {
        const QString key = remoteKey(id, "Password");
        const QString legacy = getParameterString(key, QString());
        if (legacy.isEmpty())
            continue;
        found = true;
        setParameter(key, QString(), QString());
        // Replaces whatever was remembered for this id, because the pack has just been read. The
        // id is marked as changed so that the save hands the password to the secret store.
        m_RemotePasswords.insert(id, legacy);
        m_ChangedPasswordIds.insert(id);
    }
    return found;
}

void CPreferences::storePasswords() const
{
    // Loops over a copy because ids are removed from the member inside the loop.
    const QSet<long long> changed = m_ChangedPasswordIds;
    for (long long id : changed) {
        const QString password = m_RemotePasswords.value(id);
        const QString key = remoteKey(id, "Password");
        // A store that does not answer leaves the password in session memory only.
        const bool stored = password.isEmpty() ? SecretStore().removeSecret(secretService(), key)
                                               : SecretStore().writeSecret(secretService(), key, password);
        // An id whose password could not be stored or removed stays in the set, so the next save
        // tries it again.
        if (stored)
            m_ChangedPasswordIds.remove(id);
    }
}

QString CPreferences::secretService() const
{
    // Secrets belong to one pair of names: what is saved under one organization and application is
    // not found under another. The names come from the last load or save, so these have to run
    // before a password is looked up.
    return QString("%1/%2").arg(m_Organization, m_Application);
}

// ---------------------------------------------------------------------------
// Accelerators

void CPreferences::fillKeyAccelerators()
{
    using S = SKeyAccelerator;
    const int Shift = Qt::Key_Shift, Control = Qt::Key_Control, Alt = Qt::Key_Alt;
#ifdef Q_OS_MACOS
    const int Option = Qt::Key_Option;
#else
    // PC keyboards send no Option key; Alt takes its place.
    const int Option = Qt::Key_Alt;
#endif
    // Gives an action the same binding in every preset.
    auto all = [this](int action, const S& binding) {
        for (int preset = 0; preset < KeyPresetCount; ++preset)
            m_KeyAccelerators[action][preset] = binding;
    };
    // Gives an action one binding per preset, in the order of the preset numbers. A further preset
    // needs another parameter here and another binding in each call, or it would get a default
    // one.
    auto each = [this](int action, const S& p0, const S& p1, const S& p2, const S& p3, const S& p4) {
        const S bindings[KeyPresetCount] = {p0, p1, p2, p3, p4};
        for (int preset = 0; preset < KeyPresetCount; ++preset)
            m_KeyAccelerators[action][preset] = bindings[preset];
    };
    const S space(false, false, false, 0, Qt::Key_Space);
    all(Accelerator_ToggleHover, space);
    const S plus(false, false, false, 0, Qt::Key_Plus), minus(false, false, false, 0, Qt::Key_Minus);
    each(Accelerator_ZoomIn, plus, plus, plus, plus, S(false, true, false, 2));
    each(Accelerator_ZoomOut, minus, minus, minus, minus, S(false, true, false, 3));
    // Panning and rotating are chosen together so that they differ in every preset. In preset 2
    // both use the left drag and only Control sets rotating apart; in presets 3 and 4 panning
    // takes another button.
    each(Accelerator_Panning, S(false, false, true, 1, Shift), S(true, false, false, 1), S(true, false, false, 1),
         S(false, false, true, 1), S(false, false, true, 1));
    each(Accelerator_Rotate, S(false, false, true, 1, Control), S(false, true, false, 1),
         S(true, false, false, 1, Control), S(true, false, false, 1), S(true, false, false, 1));
    // In presets 2 and 3 this is the left button with Control but without a drag. Preset 2 rotates
    // with the same button and key, so there only the drag tells the two actions apart.
    each(Accelerator_ChangeAxis, S(false, false, true, 0, Control, Shift), S(false, false, true, 0, Control, Shift),
         S(true, false, false, 0, Control), S(true, false, false, 0, Control), S(false, false, false, 0, Qt::Key_O));
    // The Tecplot keys turn the view on a left drag: the box takes it with Control.
    each(Accelerator_SelectOnBox, S(true, false, false, 1), S(true, false, false, 1, Alt), S(false, false, true, 1),
         S(false, false, true, 1, Alt), S(true, false, false, 1, Control));
    each(Accelerator_SelectInBox, S(true, false, false, 1, Shift), S(true, false, false, 1, Alt, Shift),
         S(false, false, true, 1, Shift), S(false, false, true, 1, Alt, Shift), S(true, false, false, 1, Shift));
    each(Accelerator_ZoomBox1, S(false, true, false, 1, Shift), S(false, false, true, 1, Shift),
         S(false, true, false, 1, Shift), S(false, true, false, 1, Shift), S(false, true, false, 1, Shift));
    all(Accelerator_ZoomBox2, S(true, false, false, 1, Control, Alt));
    each(Accelerator_Select, S(true, false, false, 0), S(true, false, false, 0), S(false, false, true, 0),
         S(true, false, false, 0), S(true, false, false, 0));
    each(Accelerator_PopupMenu, S(false, false, true, 0), S(false, false, true, 0), S(false, false, true, 0, Alt),
         S(false, false, true, 0), S(false, false, true, 0));
    const S middle(false, true, false, 0);
    each(Accelerator_ZoomToFit, middle, middle, middle, middle, S(false, false, false, 0, Control, Qt::Key_F));
    all(Accelerator_ZoomToSelection, S(false, false, false, 0, Shift, Qt::Key_F2));
    // On macOS this is the Option key with R, elsewhere Alt with R.
    all(Accelerator_ResetView, S(false, false, false, 0, Option, Qt::Key_R));
    all(Accelerator_PointInformation, S(false, false, false, 0, Alt));
    // The turn follows a drag; without one the button and Control change the axis.
    const S aroundScreen(false, true, false, 1, Control);
    // Preset 3 already rotates with a plain left drag, so here it adds Control to that drag, while
    // the other presets use the middle button.
    each(Accelerator_RotateAroundScreen, aroundScreen, aroundScreen, aroundScreen, S(true, false, false, 1, Control),
         aroundScreen);
    all(Accelerator_RotateScreenX, S(false, false, false, 0, Qt::Key_7));
    all(Accelerator_RotateScreenY, S(false, false, false, 0, Qt::Key_8));
    all(Accelerator_RotateScreenZ, S(false, false, false, 0, Qt::Key_9));
    all(Accelerator_PanningLeft, S(false, false, false, 0, Control, Qt::Key_Left));
    all(Accelerator_PanningRight, S(false, false, false, 0, Control, Qt::Key_Right));
    all(Accelerator_PanningUp, S(false, false, false, 0, Control, Qt::Key_Up));
    all(Accelerator_PanningDown, S(false, false, false, 0, Control, Qt::Key_Down));
    // Same arrow keys as for panning, with Shift added. Shift alone separates the two sets, so a
    // binding must not be taken while further keys are held that it does not name.
    all(Accelerator_RotateLeft, S(false, false, false, 0, Control, Shift, Qt::Key_Left));
    all(Accelerator_RotateRight, S(false, false, false, 0, Control, Shift, Qt::Key_Right));
    all(Accelerator_RotateUp, S(false, false, false, 0, Control, Shift, Qt::Key_Up));
    all(Accelerator_RotateDown, S(false, false, false, 0, Control, Shift, Qt::Key_Down));
    all(Accelerator_MeasureDistance, S(true, false, false, 0, Alt));

    // Comes after the bindings, because assigning a whole binding above would overwrite the
    // optional keys again.
    for (int preset = 0; preset < KeyPresetCount; ++preset) {
        for (int action : {Accelerator_SelectOnBox, Accelerator_SelectInBox, Accelerator_Select})
            m_KeyAccelerators[action][preset].m_OptionalKeys = {Control};
        for (int action : {Accelerator_RotateScreenX, Accelerator_RotateScreenY, Accelerator_RotateScreenZ})
            m_KeyAccelerators[action][preset].m_OptionalKeys = {Qt::Key_PageUp, Control, Qt::Key_PageDown};
    }
}

CPreferences* Preferences()
{
    // Created with its defaults on the first call, which C++ makes safe even if several threads
    // arrive together. The stored settings are there only after loadPreferences, and the caller
    // must not delete the object.
    static CPreferences preferences;
    return &preferences;
}

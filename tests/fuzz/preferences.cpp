// The stored preferences: bytes under "data" in the settings store, loaded as
// the main window loads them at start. Damaged bytes keep what they hold key
// by key and the rest at the defaults; what loads holds its stored numbers
// within their ranges, and the font increment grows a font to a size of at
// least one point.

#include "FuzzSupport.h"

#include "framework/CPreferences.h"
#include "framework/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QLabel>
#include <QSettings>

#include <cmath>

namespace
{
const char* const Organization = "MORVEK";
const char* const Application = "TAVLO-FUZZ";
}

TAVLO_FUZZ_TARGET(preferences)
{
    Fuzz::setUp();
    {
        QSettings settings(QSettings::UserScope, Organization, Application);
        settings.clear();
        settings.setValue("data", Fuzz::bytes(data, size));
    }
    CPreferences preferences;
    preferences.loadPreferences(Organization, Application);
    // A damaged store was kept beside the new one: gone again, so that the runs do not pile copies up.
    const QFileInfo store(SettingsStore::fileName(Organization, Application));
    for (const QString& kept : store.dir().entryList({store.fileName() + ".damaged*"}, QDir::Files))
        QFile::remove(store.dir().filePath(kept));
    const long long increment = preferences.getParameterInt("Data.FontInc", 0);
    if (increment < -10 || increment > 10)
        Fuzz::fail("a stored font increment outside -10 to 10");
    const struct
    {
        const char* key;
        double min, max, def;
    } reals[] = {{"Display.LineThickness", 0.1, 10.0, 2.0},
                 {"Basic.MouseSensitivity", 0.01, 2.0, 0.05},
                 {"Basic.KeyboardSensitivity", 0.01, 2.0, 0.1}};
    for (const auto& real : reals) {
        const double value = preferences.getParameterDouble(real.key, real.def);
        if (!(value >= real.min && value <= real.max))
            Fuzz::fail("a stored real outside its range");
    }
    if (preferences.m_nKeyPreset < 0 || preferences.m_nKeyPreset >= KeyPresetCount ||
        preferences.m_nPointSize < 1 || preferences.m_nPointSize > 20)
        Fuzz::fail("a stored number outside its range in the quick data");

    QLabel label("text");
    QFont font = label.font();
    font.setPointSize(13);
    label.setFont(font);
    preferences.updateFont(&label, true);
    if (label.font().pointSize() != qMax(1, 13 + int(increment)))
        Fuzz::fail("a font that did not grow by the increment");
    return 0;
}

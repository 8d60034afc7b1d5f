#include "framework/CPreferences.h"

CPreferences::CPreferences() = default;

CPreferences::~CPreferences() = default;

CPreferences* Preferences()
{
    static CPreferences preferences;
    return &preferences;
}

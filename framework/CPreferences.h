#pragma once

#include "core/CDataPack.h"

// The user's preferences: one data pack whose entries hold every preference
// ("Basic.", "Display.", "Color.", "Data.", "GUI.", "IO.", "Remote.%1." ...),
// each read and written with the default of its key.
class CPreferences : public CDataPack
{
public:
    CPreferences();
    ~CPreferences() override;
};

// The one preferences object of the program; never null.
CPreferences* Preferences();

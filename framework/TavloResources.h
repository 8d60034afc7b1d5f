#pragma once

// Registers the program's embedded icons and style sheets (":/Icons/", ":/qss/");
// safe to call any number of times, from any thread.
void initTavloResources();

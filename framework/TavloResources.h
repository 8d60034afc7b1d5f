#pragma once

// Registers the program's embedded icons, style sheets and shaders (":/Icons/", ":/qss/", ":/shaders/");
// safe to call any number of times, from any thread.
void initTavloResources();

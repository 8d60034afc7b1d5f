#pragma once

// Registers the module's embedded files (the solver help texts);
// safe to call any number of times.
void initDravoResources();

#pragma once

// Registers the module's embedded files (the solver help text); safe to call
// any number of times.
void initCorvuResources();

#pragma once

// Registers the Corvu module's factory with the module manager; called by the
// program after the user-interface services and by tests that need the module.
void installCorvuServices();

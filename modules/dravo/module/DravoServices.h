#pragma once

// Registers the Dravo module's factory with the module manager and the
// streamline dock's with the main window's factories; called by the program
// after the user-interface services and by tests that need the module.
void installDravoServices();

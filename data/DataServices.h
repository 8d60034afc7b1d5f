#pragma once

// Installs what the data library serves to the layers below it (the
// framework's variable service). Called once by the application at start-up
// and by test programs that need the real implementation.
void installDataServices();

// Shuts the data library's managers down, memory first, then tasks; called by
// shutdownUiServices() after the layers above went.
void shutdownDataServices();

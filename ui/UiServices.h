#pragma once

// Installs what the widget library serves to the layers below it (the
// progress indicator of background tasks). Called once by the application at
// start-up and by test programs that need the real implementation.
void installUiServices();

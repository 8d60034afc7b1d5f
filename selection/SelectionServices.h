#pragma once

// Installs what the selection library serves to the layers below it (the
// maker of item selectables that CItem::createSelectable calls). Called once
// by the application at start-up and by test programs that need it.
void installSelectionServices();

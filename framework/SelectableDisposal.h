#pragma once

#include <QtGlobal>

// The selectables removed together are deleted by one disposal when the event loop takes its
// deferred delete. While one deletes them this is its number (a new one each time), else 0: what
// their deletion sets going later may go together too.
quint64 runningSelectableDisposal();

#pragma once

#include <QtGlobal>

// The revision of the selectable manager's registrations: it changes whenever a selectable is
// registered or unregistered, so that a reader of whether selectables are registered reads again
// only after it changed.
namespace SelectableRegistrations
{
quint64 revision();
} // namespace SelectableRegistrations

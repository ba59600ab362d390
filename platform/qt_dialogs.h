// Internal to platform/: the modal dialogs on Qt widgets, used unless tests install others.
#pragma once

#include "platform/dialogs.h"

namespace zhidu::detail {

Dialogs& QtDialogs();

} // namespace zhidu::detail

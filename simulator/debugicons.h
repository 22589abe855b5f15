// The Debug toolbar's icons, drawn in code like the application's icon, sharp at every size and device
// pixel ratio:
//   action->setIcon(DebugIcon(Command::Run));
#pragma once

#include <QIcon>

#include "simulator/command.h"

// A null icon for a command without one.
QIcon DebugIcon(Command command);

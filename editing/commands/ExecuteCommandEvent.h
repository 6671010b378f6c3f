#pragma once
// The hook through which a program takes over commands: Handled starts false; true stops
// the command there. The key map's hook and the editor control's own have this one form,
// so the control names it without the whole key map.

#include <functional>

class QObject;

using TExecuteCommandEvent = std::function<void(QObject* Sender, int Command, void* Data, bool& Handled)>;

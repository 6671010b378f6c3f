/*
 * Holds the handler in a function-local static, so it exists on first use, whichever caller comes
 * first.
 */
#include "workspace/AndroidProjectDialog.h"

namespace {

AndroidProjectHandler& registered()
{
    static AndroidProjectHandler dialog;
    return dialog;
}

}  // namespace

void RegisterAndroidProjectDialog(AndroidProjectHandler Dialog) { registered() = std::move(Dialog); }

const AndroidProjectHandler& AndroidProjectDialog() { return registered(); }

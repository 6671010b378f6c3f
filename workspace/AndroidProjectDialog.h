#pragma once
// The Android project dialog as the new-project wizard reaches it: the wizard does not link
// the dialog, the program registers it at start-up. A template that asks for the dialog
// while none is registered simply goes without it.

#include "workspace/ProjectTemplates.h"

// Registers the dialog: it is shown modally with the project name and the folder as the
// user typed them. An empty handler removes it.
void RegisterAndroidProjectDialog(AndroidProjectHandler Dialog);
// The registered dialog; empty while none is.
const AndroidProjectHandler& AndroidProjectDialog();

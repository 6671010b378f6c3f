#pragma once
// The opener of the plug-in windows "showform" commands name: the window is built from its
// definition file, shown modally over the main window and freed however that ends.

#include <QString>

class TfGlowny;

// Builds the form FormName of SRCFile (XMLFile when SRCFile is empty) and shows it; errors
// of the definition or of its script go to the caller, with the window already freed.
void ShowPluginForm(TfGlowny& Window, const QString& XMLFile, const QString& SRCFile, const QString& FormName);
// Makes ShowPluginForm the main window's opener of "showform" commands.
void RegisterPluginFormOpener(TfGlowny& Window);

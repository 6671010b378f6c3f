#pragma once
// The "mk" addresses of compiled help pages (CompiledHelpAddress.h), served to the web views
// from the ".chm" files themselves. A page that cannot be served (file missing, damaged or
// not a help file, no such page, a page name reaching outside the file) leaves the view on
// its own error page.

// Declares the scheme to the web engine; must run before the application object exists.
void RegisterCompiledHelpScheme();
// Every web view made from now on serves the scheme; needs the application object.
void InstallCompiledHelpScheme();

#pragma once
// The windows taldrix-shot can show: each builds its window with fixture content (from
// FILE when the window shows a file) and returns it shown, ready to be grabbed.

#include <QString>

class QWidget;

QWidget* GotoLineShot(const QString& file);
// A bare editor control at 480×240 holding FILE (or a line of Polish text).
QWidget* EditorShot(const QString& file);
// The main window at 1280×800, in the temporary user folders, with a filled clipboard slot.
QWidget* MainWindowShot(const QString& file);
// The program's message box with mark-up, a heading and the Tak/Nie/Anuluj buttons.
QWidget* MessageBoxShot(const QString& file);
// The wait window with a detail line, its bar moved a few steps.
QWidget* WaitShot(const QString& file);
// The main window restoring a stored layout: a docked, a floating and a folded-away panel.
QWidget* MainLayoutShot(const QString& file);
// The report of an installer waiting in the update folder, as the program starts.
QWidget* PendingUpdateShot(const QString& file);
// The main window with a changed UTF-8 (BOM) document whose word is selected: the status bar.
QWidget* StatusBarShot(const QString& file);
// An editor with links and misspelt words marked, above the dictionaries dialog.
QWidget* SpellShot(const QString& file);
// The main window with a PHP document on its tab, the side panel open on "Struktura".
QWidget* DocumentShot(const QString& file);

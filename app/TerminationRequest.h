#pragma once
// What a termination request (SIGTERM, SIGINT) does to the running editor.

#include <functional>

class TfGlowny;

// Answers "Cancel" in every dialog on screen, the innermost and the ones it runs within.
void RejectOpenDialogs();

// Ends the program as its "Koniec" does, so the user's data is written. Dialogs running
// their own loops at that moment (the start window, a message about a file handed over
// meanwhile) are cancelled first, and once the window has closed every loop is ended
// (ExitLoops, by default the application's exit): a box that refuses to be closed, or one
// the start timer opens while the loops unwind, would otherwise hold back the quit that
// closing the window asks for, and the program would never end. A window that stays open
// (an upload it waits for) keeps the program running.
void EndOnTerminationRequest(TfGlowny& Window, const std::function<void()>& ExitLoops = {});

#pragma once
// The one minute clock of every open document's automatic save. A timer of each document's
// own woke an idle program once a minute for every document it held; on this clock's tick
// each document counts its minute as it did on its own timer.

class QTimer;
class TfOkno;

namespace AutoSaveClock {

// The document counts the clock's minutes from now on; the clock runs while anyone listens.
void Join(TfOkno* Okno);
void Leave(TfOkno* Okno);
bool Joined(const TfOkno* Okno);
// What the clock's timeout runs: a minute for every document on it.
void Tick();
// The clock's timer, null while nobody has joined yet.
QTimer* Timer();

}  // namespace AutoSaveClock

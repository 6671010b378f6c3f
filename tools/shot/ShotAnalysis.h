#pragma once
// Waiting for a document's analysis before its picture is taken. Folds, staples and the
// styles of embedded code come from the analysis's last pass, which parses in idle slices
// and finishes on a worker thread: a fixed number of event-loop turns is not enough on a
// busy machine, and the picture would lack them without a word.

#include <stdexcept>

class TSyntMemoCore;
class TfGlowny;

// A picture that cannot be taken as asked; taldrix-shot reports it and writes nothing.
struct ShotFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns once the analysis of Core (none: at once) has finished and its last pass is in
// place. Raises ShotFailure when it is not done within a generous bound, or its pass failed.
void AwaitAnalysis(TSyntMemoCore* Core);
// The same for every document open in the window.
void AwaitDocumentAnalyses(TfGlowny* Window);

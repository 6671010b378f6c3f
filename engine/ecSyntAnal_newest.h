#pragma once
// The newest tokens as the block steps after one new token read them. Inside a region
// the embedding lexer's block step, then the sub-lexer's tag detection and block step
// read the very same tokens one after the other: they share one reading until a rule
// that may have changed the tokens was asked.

#include "engine/ecSyntAnal_candidates.h"

struct TNewestShare {
    // Set by the token step around the block steps of one token only: anything else
    // may change the tokens between two block steps.
    bool Open = false;
    // The token count Seen was read at; -1 when nothing was read since the tokens may
    // have changed.
    int N = -1;
    TBlockRuleCandidates::TNewest Seen;
};

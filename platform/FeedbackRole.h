#pragma once
// Role interfaces: what a window below app/ asks of the main window is cut into small roles,
// each member declared in exactly one role, in the lowest layer that needs it. A host
// interface (document/DocumentHost.h, workspace/WorkspaceHost.h) is made of roles rather than
// declaring a member again, so one change of a member's signature is one change. A window
// takes the roles it uses when it is made (TfOkno(DocumentHost&, ...), TfBazaDanych(DocumentHost&,
// ResultsHost&, ...)) instead of reaching a global for them; App() is for messages and
// questions. The main window implements each role once (app/GlownyRoles.h); tests use the
// one stand-in of each role under the role's testing/ folder. Roles are virtual bases: a
// host made of several roles and its stand-in share one implementation of each.
//
// Rule in short: role interfaces; no member twice; roles at construction.

#include <QString>

// Feedback while something runs: the status line and the one wait window.
class FeedbackRole {
public:
    virtual ~FeedbackRole() = default;

    // Writes Msg into the status bar's message panel; an empty Msg gives the bar its
    // document's contents back.
    virtual void ShowStatusMessage(const QString& Msg) = 0;
    // With Pokaz shows the one wait window (Kom, when not empty, as its message); without
    // it frees the window.
    virtual void OknoCzekaj(bool Pokaz, const QString& Kom = {}) = 0;
};

// The role that answers while no main window does: nothing is shown.
FeedbackRole& QuietFeedback();

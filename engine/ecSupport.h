#pragma once
// Support routines of the editor core: the nesting wait cursor and the guarded message
// pump that long tasks on the user-interface thread run between their steps. All of it
// belongs to the user-interface thread.
//
// The routines that need widgets (ShowControlInDialog, SetEditEnabled) are in
// platform/WidgetSupport.h, so the core stays free of QtWidgets.

#include <QtGlobal>

class QObject;
class TCollection;

// Shows the wait cursor for the outermost of nested pairs; EndWaitCursor without a pending
// BeginWaitCursor does nothing. The cursor shown before the first call comes back after
// the last.
void BeginWaitCursor();
void EndWaitCursor();
int WaitCursorNesting();

// Lets the application handle the events waiting now, on behalf of a long task bound to
// `item`, without ever waiting for new ones. Returns 2 when `item` was freed meanwhile
// (its destructor called SafeProcessMessagesRemove), else 1 when the application is
// terminating, else 0. The task stops at once on 2 without touching `item` again, and
// stops on 1.
quint8 SafeProcessMessages(const void* item);
// Tells every pump running for `item` that it is gone; destructors of such objects call it.
void SafeProcessMessagesRemove(const void* item);

// True once the application was asked to quit (its quit event was seen) or is shutting
// down. The main window may also say so itself when it starts closing.
bool IsApplicationTerminating();
void SetApplicationTerminating(bool terminating);

QObject* GetCollectionOwner(const TCollection* collection);

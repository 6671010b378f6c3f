#include "document/DocumentView.h"

// Out of line, so the interface's type information lives in one object file: the main
// window recognises a document window by a cast to it.
IDocumentView::~IDocumentView() = default;

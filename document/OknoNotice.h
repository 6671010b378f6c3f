#pragma once
// The strip above a document's pages that tells what the user must know about the loaded
// file (TfOkno::Notice): shown whole while there is something to tell, hidden otherwise.

class TfOkno;

void ShowNotice(TfOkno& Okno);

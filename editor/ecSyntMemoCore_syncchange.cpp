// Changes made inside synchronized-editing ranges are made at every linked place.
#include "editor/ecSyntMemoCore.h"

// Until the editor keeps synchronized ranges no position lies inside one, so the caller
// makes every change itself.
bool TSyntMemoCore::SyncEditChange(int& /*Pos*/, int /*Count*/, const QString& /*S*/) { return false; }

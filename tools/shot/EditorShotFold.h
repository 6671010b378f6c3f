#pragma once
// The folds, bookmarks and search marks an editor picture shows, from the command line:
// --fold LINE[,LINE...] folds the span starting on each line, --bookmark N:LINE[,N:LINE...]
// sets bookmark N on a line, --search TEXT marks every occurrence of TEXT (case ignored).
// Lines are counted as the gutter numbers them, from 1.

class TSyntMemoCore;

void ApplyFoldOptions(TSyntMemoCore* core);

#pragma once
// Pictures and formatting an editor picture shows, from the command line:
// --embed PICTURE@OFFSET[,PICTURE@OFFSET...] puts a picture file before the character at
// a text offset, --format FROM-TO:ATTR[,...] lays bold, italic or underline over the
// offsets FROM..TO (TO excluded). Either gives the editor a formatting text source.

class TSyntaxMemo;

void ApplyEmbedOptions(TSyntaxMemo* memo);

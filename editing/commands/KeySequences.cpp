/*
 * Answers both sequence questions by one walk over every stroke of every command in the map,
 * stopping at the first match; nothing is cached, so edits to the map count at once.
 */
#include "editing/commands/KeySequences.h"

#include "editing/commands/KeyMapping.h"

namespace {

// Calls Visit with the keys of every stroke of two or more keys until it answers true.
template <class Visit>
bool AnySequence(const TSyntKeyMapping& Map, Visit&& visit)
{
    for (TCollectionItem* entry : Map.Items()->ItemList()) {
        const TKeyStrokes* strokes = static_cast<TecCommandItem*>(entry)->KeyStrokes();
        for (int s = 0; s < strokes->Count(); ++s) {
            const TKeyDefs* keys = strokes->Items(s)->KeyDefs();
            // The count test comes first, so visitors may read Items(0) and Items(1) unchecked.
            if (keys->Count() > 1 && visit(*keys))
                return true;
        }
    }
    return false;
}

}  // namespace

bool StartsKeySequence(const TSyntKeyMapping& Map, TShortCut Key)
{
    // A key definition still holding 0 would match Key 0, hence the test.
    return Key != 0 && AnySequence(Map, [&](const TKeyDefs& keys) { return keys.Items(0)->IsHandled(Key, false); });
}

bool ContinuesKeySequence(const TSyntKeyMapping& Map, TShortCut First, TShortCut Next)
{
    return AnySequence(Map, [&](const TKeyDefs& keys) {
        return keys.Items(0)->IsHandled(First, false) && keys.Items(1)->IsHandled(Next, Map.UseFirstControlKeys());
    });
}

#pragma once
// What must hold for any text given to the key-map readers: the hex text of a map's
// strokes, a shortcut text and the "=>" text of a stroke. The fuzzer stops on the first
// fault; the corpus replay test reports it.

#include "editing/commands/KeyMapping.h"

namespace KeyMappingTextCheck {

// A few items with small numbers, so hex texts reach existing and missing commands.
inline void Fill(TSyntKeyMapping& map)
{
    map.Add(1, QStringLiteral("A"), QStringLiteral("&One"), QStringLiteral("one"), 0x25);
    map.Add(2, QStringLiteral("A"), QString(), QStringLiteral("two"), 0x0042404B, 0x4043);
    map.Add(3, QStringLiteral("B"), QString(), QStringLiteral("three"), 0);
    map.Add(0, QStringLiteral("B"), QString(), QStringLiteral("none"), 0x42);
    map.Add(-1, QStringLiteral("B"), QString(), QStringLiteral("minus one"), -1);
}

// Empty when every rule holds, else what broke.
inline QString Check(const QByteArray& input)
{
    const QString text = QString::fromUtf8(input);

    // A shortcut text either names no key or one whose own text reads back to it.
    const TShortCut sc = TextToShortCut(text);
    if (sc != 0) {
        const QString back = ShortCutToText(sc);
        if (back.isEmpty() || TextToShortCut(back) != sc)
            return QStringLiteral("shortcut text %1 read as %2 does not come back").arg(text).arg(sc);
    }

    // Every key of a stroke read from "=>" parts has the text it was read from, or none.
    TKeyStrokes strokes;
    TKeyStroke* stroke = strokes.Add();
    stroke->SetAsString(text);
    for (int k = 0; k < stroke->KeyDefs()->Count(); ++k) {
        const TShortCut key = stroke->KeyDefs()->Items(k)->ShortCut();
        if (key != 0 && TextToShortCut(stroke->KeyDefs()->Items(k)->AsString()) != key)
            return QStringLiteral("stroke key %1 does not come back").arg(key);
    }

    // The hex text: a text that fails leaves the map as it was; one that reads gives a
    // map whose own text reads back to the same map.
    TSyntKeyMapping map;
    Fill(map);
    const QString before = map.AsString();
    try {
        map.SetAsString(text);
    } catch (const EReadError&) {
        return map.AsString() == before ? QString() : QStringLiteral("a text that failed changed the map");
    }
    const QString after = map.AsString();
    TSyntKeyMapping again;
    Fill(again);
    try {
        again.SetAsString(after);
    } catch (const EReadError& e) {
        return QStringLiteral("the written text does not read: ") + e.Message();
    }
    if (again.AsString() != after)
        return QStringLiteral("writing what was read does not settle");
    return {};
}

}  // namespace KeyMappingTextCheck

#pragma once
// The ten extra clipboards: slots of text the user fills from a document and pastes back,
// kept across runs as data/clipboard0.txt ... clipboard9.txt in the user data folder.
//
// A file is read by its byte-order mark (the ANSI code page without one) and written back
// with the mark it was read with; a file without a mark, and a new one, is written as UTF-8
// with a mark, which holds every character. A file that could not be read exactly is never
// written over unless the slot was given a new content since: the user's text stays in it.

#include "platform/TextCodings.h"

#include <QString>
#include <QStringList>
#include <array>

class ClipboardSlots {
public:
    static constexpr int Count = 10;

    // DataFolder + "data/clipboard" + Index + ".txt".
    static QString FileName(const QString& DataFolder, int Index);

    const QStringList& Lines(int Index) const { return FSlots.at(Index).lines; }
    // The lines joined by CR LF.
    QString Text(int Index) const;
    // A new content, taken apart into lines at CR LF, LF and CR (a break at the end makes
    // no empty last line). The slot is written at exit from now on.
    void SetText(int Index, const QString& Text);

    // Reads the slot from its file. Raises Exception with a text for the user when the file
    // cannot be read (the slot stays as it was) or holds bytes its coding has no character
    // for (the slot takes what could be read); either way the file is kept as it is.
    void Load(int Index, const QString& FileName);
    // Writes the slot, each line ended by CR LF, through a temporary file beside it. Does
    // nothing for a slot whose file is kept. Raises Exception when it cannot be written;
    // the file is then as it was.
    void Save(int Index, const QString& FileName) const;
    // Whether Save leaves the slot's file alone.
    bool KeepsFile(int Index) const { return FSlots.at(Index).keepFile; }
    TTextCoding Coding(int Index) const { return FSlots.at(Index).coding; }

    // The hint of a slot's button: the text, from 200 characters on cut to its first 200
    // followed by "...". A slot of any size costs no more than those 200 characters.
    QString Hint(int Index) const;
    // Whether anything but blanks and control characters is in the slot.
    bool HasContent(int Index) const;

private:
    struct Slot {
        QStringList lines;
        TTextCoding coding = tcUTF8;
        bool keepFile = false;
    };
    std::array<Slot, Count> FSlots;
};

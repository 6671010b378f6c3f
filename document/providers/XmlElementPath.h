#pragma once
// The elements open at a place of an XML text, shown under the document after every pause
// in typing. They are read from the place back to the start of the text, so in a document
// of tens of megabytes every pause would cost a read of all of it. The reader therefore
// keeps checkpoints: at a place where no tag, comment or CDATA section is open, the
// elements left open by the text before it are the same whatever follows. A later read
// stops at the nearest checkpoint below the caret that the text's changes since have left
// intact (the store's change marks say which), and joins what it read above to what the
// checkpoint holds.

#include <QStringList>

#include <vector>

class TSyntMemoStrings;

class XmlElementPath {
public:
    // The elements open at the offset Caret, outermost first; none inside a comment or a
    // CDATA section.
    QStringList OpenAt(const TSyntMemoStrings& Text, int Caret);

    // Characters between checkpoints; small steps let tests put many in a short text.
    void SetCheckpointStep(int Step) { FStep = Step > 0 ? Step : 1; }

private:
    struct Checkpoint {
        int Pos;              // 1-based: the text up to this character decides it
        bool Hidden;          // the text before it ends inside a comment or CDATA section
        QStringList Open;     // innermost first
    };

    const TSyntMemoStrings* FText = nullptr;
    quint64 FMark = 0;
    int FStep = 1 << 20;
    std::vector<Checkpoint> FCheckpoints;  // ascending Pos
};

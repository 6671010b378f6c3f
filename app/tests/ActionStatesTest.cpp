/*
 * Runs the window's action updates and checks what a pass leaves behind: the three lock-key
 * panels, the enabled and checked states of commands, and the current document. The tests set the
 * fixture's fields first (active, lastOkno, pages, project, doc), then call UpdateActions and read
 * the widgets. The variant box is tested through OdswiezStatusyGlowne instead, which is called
 * directly.
 */
#include "app/ActionStates.h"
#include "app/tests/StatusWindowFixture.h"
#include "platform/Action.h"
#include "workspace/WorkspaceHost.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace {

using ActionStates = StatusWindowFixture;

// What one lock-key panel shows. The defaulted comparison lets a test compare all three panels as
// one vector, so a single wrong text or frame fails the check.
struct LockPanel {
    QString text;
    QFrame::Shadow shadow;
    bool operator==(const LockPanel&) const = default;
};

std::vector<LockPanel> LockPanels(const StatusWindow& w)
{
    std::vector<LockPanel> panels;
    // Panels 6, 7 and 8 stand for Scroll, Num and Caps in that order, and the expected vectors
    // below have to list them the same way.
    for (int i : {6, 7, 8})
        panels.push_back({w.StatusPanels[i]->text(), w.StatusPanels[i]->frameShadow()});
    return panels;
}

}  // namespace

TEST_F(ActionStates, LockKeysShowTheirWordInUpperCaseWhileOn)
{
    const LockPanel scrollOn{QStringLiteral("SCROLL"), QFrame::Sunken}, scrollOff{QStringLiteral("scroll"), QFrame::Raised};
    const LockPanel numOn{QStringLiteral("NUM"), QFrame::Sunken}, numOff{QStringLiteral("num"), QFrame::Raised};
    const LockPanel capsOn{QStringLiteral("CAPS"), QFrame::Sunken}, capsOff{QStringLiteral("caps"), QFrame::Raised};

    // Caps comes first in LockKeyStates, unlike in the panels: {true, false, false} leaves only
    // the last panel sunken, with "CAPS".
    std::optional<LockKeyStates> keys = LockKeyStates{true, false, false};
    int reads = 0;
    // The reader captures by reference, so each new value given to keys below is what the next
    // pass reads, without registering the reader again.
    window->SetLockKeyReader([&] {
        ++reads;
        return keys;
    });
    window->ActionList->UpdateActions();
    EXPECT_EQ(LockPanels(*window), (std::vector<LockPanel>{scrollOff, numOff, capsOn}));
    // One reading for a whole pass over the list, not one per action.
    EXPECT_EQ(reads, 1);

    keys = LockKeyStates{false, true, true};
    window->ActionList->UpdateActions();
    EXPECT_EQ(LockPanels(*window), (std::vector<LockPanel>{scrollOn, numOn, capsOff}));

    // Where the states cannot be read (Wayland, offscreen) every key reads as off.
    keys = std::nullopt;
    window->ActionList->UpdateActions();
    EXPECT_EQ(LockPanels(*window), (std::vector<LockPanel>{scrollOff, numOff, capsOff}));

    // A bulk open leaves them as they are.
    keys = LockKeyStates{true, true, true};
    // All three keys now read as on while the panels still show off from the pass before. With
    // LockAll set they have to stay off; the pass after it is cleared catches up.
    window->LockAll = true;
    window->ActionList->UpdateActions();
    EXPECT_EQ(LockPanels(*window), (std::vector<LockPanel>{scrollOff, numOff, capsOff}));
    window->LockAll = false;
    window->ActionList->UpdateActions();
    EXPECT_EQ(LockPanels(*window), (std::vector<LockPanel>{scrollOn, numOn, capsOn}));
}

// Each row of the table sets one state of the window, runs one pass and compares the commands with
// the expected values. The rows share one window and one doc, so every field of State is written
// again for each row.
TEST_F(ActionStates, TableFollowsDocumentProjectVariantAndPages)
{
    // Commands of later parts of the program, present here under their names.
    auto action = [&](const char* name) {
        // The object name is what marks such an action as a given command, so it has to match the
        // name the update looks for exactly.
        auto* a = new TAction(window->ActionList);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    TAction* powiel = action("acPowielLinie");
    // Compile and run are the window's own.
    TAction* kompiluj = window->acKompiluj;
    TAction* uruchom = window->acUruchom;
    TAction* zamknijProjekt = window->acZamknijProjekt;
    TAction* nowyProjekt = window->acNowyProjekt;
    // With the wizard's opener registered only the table decides.
    window->WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfProjekt"), [](QWidget*) {});
    TAction* kopiujRtf = action("acKopiujJakoRTF");
    TAction* zapiszWszystkie = action("acZapiszWszystkie");
    // A plain QAction and a submenu stand beside the TActions, so the pass is also checked on
    // items that are not TActions. Their state is read with isEnabled, the submenu's through its
    // menuAction.
    auto* zapisz = new QAction(window.get());
    zapisz->setObjectName(QStringLiteral("toolZapisz"));
    auto* zaznacz = window->mnDokument->addMenu(QStringLiteral("Zaznacz"));
    zaznacz->setObjectName(QStringLiteral("mnZaznacz"));
    QComboBox* warianty = window->Warianty;
    // The box needs one item, since setCurrentIndex(0) on an empty box would leave the index at -1
    // and the rows with a variant would test nothing.
    warianty->addItem(QStringLiteral("PHP 8"));
    QAction* pokazPanel = window->findChild<QAction*>(QStringLiteral("mnPokazPanel"));
    ASSERT_NE(pokazPanel, nullptr);

    // The rows below fill State and Expected by position. A field added anywhere but at the end
    // shifts the values after it without a compiler error, as nearly all are bool.
    struct State {
        bool document, selection, modified, sidePanel, project;
        int variant, pages;
    };
    struct Expected {
        bool powiel, kompiluj, zamknijProjekt, nowyProjekt, kopiujRtf, zapisz, zapiszWszystkie, zaznacz, pokazPanel;
    };
    const std::pair<State, Expected> cases[] = {
        {{false, false, false, false, false, -1, 0}, {false, false, false, true, false, false, false, false, false}},
        {{true, false, false, false, false, -1, 1}, {true, false, false, true, false, false, true, true, false}},
        {{true, true, true, true, false, 0, 1}, {true, true, false, true, true, true, true, true, true}},
        // Without a document the side panel, selection and changes of none count.
        {{false, true, true, true, false, 0, 0}, {false, false, false, true, false, false, false, false, false}},
        // A project compiles without a document, given a variant.
        {{false, false, false, false, true, 0, 0}, {false, true, true, false, false, false, false, false, false}},
        {{false, false, false, false, true, -1, 0}, {false, false, true, false, false, false, false, false, false}},
        // Documents only in the second tab set still count as pages.
        {{false, false, false, false, false, -1, 2}, {false, false, false, true, false, false, true, false, false}},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        const auto& [s, e] = cases[row];
        doc.SelectionLength = s.selection ? 3 : 0;
        doc.IsModified = s.modified;
        doc.SidePanel = s.sidePanel;
        window->active = s.document ? &doc : nullptr;
        // Cleared before each pass so that a current document left by the previous row cannot pass
        // for the one this row should set; the last check of the loop relies on it.
        window->lastOkno = nullptr;
        window->project = s.project;
        window->pages = s.pages;
        // -1 deselects the item, which stands for no variant chosen.
        warianty->setCurrentIndex(s.variant);
        window->ActionList->UpdateActions();
        EXPECT_EQ(powiel->Enabled(), e.powiel) << row;
        EXPECT_EQ(kompiluj->Enabled(), e.kompiluj) << row;
        // Run has no column of its own: it is expected to follow compile in every row. The
        // mnPanelNarzedzi menu follows the zaznacz column in the same way.
        EXPECT_EQ(uruchom->Enabled(), e.kompiluj) << row;
        EXPECT_EQ(zamknijProjekt->Enabled(), e.zamknijProjekt) << row;
        EXPECT_EQ(nowyProjekt->Enabled(), e.nowyProjekt) << row;
        EXPECT_EQ(kopiujRtf->Enabled(), e.kopiujRtf) << row;
        EXPECT_EQ(zapisz->isEnabled(), e.zapisz) << row;
        EXPECT_EQ(zapiszWszystkie->Enabled(), e.zapiszWszystkie) << row;
        EXPECT_EQ(zaznacz->menuAction()->isEnabled(), e.zaznacz) << row;
        EXPECT_EQ(window->mnPanelNarzedzi->menuAction()->isEnabled(), e.zaznacz) << row;
        EXPECT_EQ(pokazPanel->isChecked(), e.pokazPanel) << row;
        EXPECT_EQ(window->lastOkno.data(), window->active) << "the active document becomes the current one";
    }

    // The current document decides, not the active one.
    window->active = nullptr;
    // The last row left doc without a selection and the RTF command disabled. With no active
    // document, only lastOkno can lead the pass to the selection of 1 set here.
    window->lastOkno = &doc;
    doc.SelectionLength = 1;
    window->ActionList->UpdateActions();
    EXPECT_TRUE(kopiujRtf->Enabled());
}

// One refresh with a page open keeps both items and enables the box; the next, with no pages,
// takes the count from 2 to 0 and disables it.
TEST_F(ActionStates, VariantBoxIsEmptiedWithoutDocumentsAndOfferedOnlyWithItems)
{
    QComboBox* warianty = window->Warianty;
    warianty->addItems({QStringLiteral("PHP 7"), QStringLiteral("PHP 8")});

    window->pages = 1;
    window->OdswiezStatusyGlowne();
    EXPECT_EQ(warianty->count(), 2);
    EXPECT_TRUE(warianty->isEnabled());
    // Checked after both refreshes, because a window left with updates disabled would no longer
    // repaint.
    EXPECT_TRUE(window->updatesEnabled());

    window->pages = 0;
    window->OdswiezStatusyGlowne();
    EXPECT_EQ(warianty->count(), 0);
    EXPECT_FALSE(warianty->isEnabled());
    EXPECT_TRUE(window->updatesEnabled());
}

// The mouse over a document's editor: Alt over an identifier shows it as a link and Alt+click
// searches its declaration; Ctrl-selections collect the ranges of a multi-selection; a mouse
// selection highlights every occurrence of its text; Ctrl+Shift at the end of a plain drag
// makes it the marked area. The gutter toggles numbered bookmarks, and the editor's focus
// makes the document the main window's current one.

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editor/ecBookmarks.h"
#include "editor/ecGutter.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextAttributes.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "platform/AppServices.h"
#include "platform/ImageList.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {

constexpr Qt::KeyboardModifiers kKeys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The editor's focus moving to another control of the program makes or ends the current
// document; a popup menu over it or another application in front changes nothing. An Alt
// press the search highlights take is claimed before the window sees it, or a style that
// walks the menu bar with Alt would open the menu bar on its release.
class EditorWatch : public QObject {
public:
    EditorWatch(TfOkno* Okno, QObject* Editor) : QObject(Okno), FOkno(Okno) { Editor->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::ShortcutOverride: {
            // The event of the Alt key itself reports Alt as held or not depending on where it
            // comes from: Alt alone is Alt with no other key held.
            const auto* key = static_cast<QKeyEvent*>(Event);
            const Qt::KeyboardModifiers others = kKeys & ~Qt::KeyboardModifiers(Qt::AltModifier);
            if (key->key() == Qt::Key_Alt && !(key->modifiers() & others) && AltTakenByHighlights()) {
                Event->accept();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                break;
            if (Event->type() == QEvent::FocusIn)
                FOkno->EdytorEnter(Watched);
            else
                FOkno->EdytorExit(Watched);
            break;
        }
        case QEvent::Resize:
            // The view holds another number of lines and columns: the bars follow once the
            // editor has laid itself out for the new size.
            QMetaObject::invokeMethod(FOkno, [okno = FOkno] { okno->EdytorScroll(okno->Edytor); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Alt alone clears the highlights or marks the selection's occurrences (the key steps of
    // the document), which is all but while the aids hold a pending region.
    bool AltTakenByHighlights() const
    {
        return FOkno->Assist().HasMarkedBlockStyle() && !FOkno->Assist().PendingState() &&
               (!FOkno->MultiSelection().MemSearchSel.empty() || FOkno->MultiSelection().MultiSelectSel.empty());
    }

    TfOkno* FOkno;
};

}  // namespace

void TfOkno::CreateMouseHandlers()
{
    TSyntMemoCore* core = Edytor->Core();
    core->OnMouseDown = [this](TSyntMemoCore* s, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                               bool& handled) { EdytorMouseDown(s, button, shift, x, y, handled); };
    core->OnMouseMove = [this](TSyntMemoCore* s, Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y) {
        EdytorMouseMove(s, shift, x, y);
    };
    core->OnMouseUp = [this](TSyntMemoCore* s, Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int) {
        EdytorMouseUp(s, button, shift);
    };
    core->OnMouseEnter = [this](TSyntMemoCore* s) { EdytorMouseEnter(s); };
    core->OnMouseLeave = [this](TSyntMemoCore* s) { EdytorMouseEnter(s); };
    core->OnScroll = [this](TSyntMemoCore* s) { EdytorScroll(s); };
    core->OnGutterClick = [this](TSyntMemoCore* s, int line, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                 QPoint) { EdytorGutterClick(s, line, button, shift); };
    core->OnSetBookmark = [this](TSyntMemoCore* s, TBookmark* bookmark, bool& accept) {
        EdytorSetBookmark(s, bookmark, accept);
    };
    core->Gutter()->SetImages(FHost.ilRysunki());
    new EditorWatch(this, Edytor);
    CreateScrollBarHandlers();
}

// ---- the pointer ----

void TfOkno::EdytorMouseDown(QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                             bool& Handled)
{
    isMouseDown = true;
    if (Button != Qt::LeftButton)
        return;
    const Qt::KeyboardModifiers keys = Shift & kKeys;
    TSyntMemoCore* core = Edytor->Core();
    if (keys == Qt::NoModifier)
        StartSelectObszar = true;
    if (keys.testFlag(Qt::ControlModifier)) {
        // A selection at the very start of the text is a selection too: only an empty one
        // is none.
        MultiSelectLastStart = core->SelStart();
        MultiSelectLastLength = core->SelLength();
    }
    if (!keys.testFlag(Qt::AltModifier))
        return;
    TClientSyntAnalyzer* analysis = core->SyntObj();
    if (!analysis)
        return;
    const int index = core->TokenAtPos(QPoint(X, Y));
    if (index < 0 || index >= analysis->TagCount() || analysis->Tags(index).TokenType() != 2)
        return;
    const TSyntToken& token = analysis->Tags(index);
    const QString element = Lines().GetTextStr().mid(token.StartPos(), token.EndPos() - token.StartPos());
    FElement = element;
    ShowElementInMenu();
    // The declaration search knows PHP only; in PHP code the click reaches it whether or not
    // the context menu has been opened since.
    if (LanguageKeyAt(token.StartPos()) == u"php")
        mnElementSzukajDeklaracji->setText(QStringLiteral("Szukaj deklaracji: ") +
                                           QString(element).replace(u'&', QStringLiteral("&&")));
    mnElementClick(mnElementSzukajDeklaracji);
    Handled = true;
}

void TfOkno::EdytorMouseEnter(QObject*) { SetHltToken(-1); }

void TfOkno::EdytorMouseMove(QObject*, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TSyntMemoCore* core = Edytor->Core();
    SetHltToken(Shift.testFlag(Qt::AltModifier) ? core->TokenAtPos(QPoint(X, Y)) : -1);
    if (!Shift.testFlag(Qt::ControlModifier) || MultiSelectLastLength <= 0 || core->SelLength() <= 0)
        return;
    const int start = MultiSelectLastStart;
    const int length = MultiSelectLastLength;
    MultiSelectLastStart = 0;
    MultiSelectLastLength = 0;
    FMultiSelection->ClearMemSearchSel();
    FMultiSelection->AddMultiSelectSel(start, length);
    FMultiSelection->MemSearchRysowanie();
}

void TfOkno::EdytorMouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers Shift)
{
    isMouseDown = false;
    TSyntMemoCore* core = Edytor->Core();
    SettingsStore* config = App().Config();
    const bool autoSelect = ReadSetting(config, ProgramSettings::AutoSelect);
    if (autoSelect && !FMultiSelection->SelectionIsHighlight() && core->SelLength() > 0) {
        // Ctrl with Alt held is the key that asks for the highlights of the selection.
        quint16 key = 0x11;
        FAssist->EdytorKeyDown(key, Qt::AltModifier);
    }
    if ((Shift & kKeys) == (Qt::ShiftModifier | Qt::ControlModifier) && StartSelectObszar)
        FMultiSelection->mnMultiReplaceClick();
    const bool empty = core->SelLength() == 0;
    if (empty) {
        FMultiSelection->ClearMultiSelectSel();
        MultiSelectLastStart = 0;
        MultiSelectLastLength = 0;
    }
    StartSelectObszar = false;
    if (empty)
        EdytorCaretPosChanged(Edytor);
}

// ---- the gutter ----

void TfOkno::EdytorGutterClick(QObject*, int Line, Qt::MouseButton Button, Qt::KeyboardModifiers Shift)
{
    if (Button != Qt::LeftButton)
        return;
    // The refresh timer counts this down by one a tick: a second click within five ticks
    // finds it above 5. A toggle leaves it as it is, so a third quick click toggles again.
    GutterDblClick += 5;
    // The refresh timer rests while it has nothing to count down.
    if (!fClosing && !TimerRefresh->isActive())
        TimerRefresh->start();
    if ((Shift & kKeys) != Qt::ControlModifier && GutterDblClick <= 5)
        return;
    TSyntMemoCore* core = Edytor->Core();
    if (Line < 0 || Line >= core->LineCount())
        return;
    int number = core->BookmarkForLine(Line);
    for (int i = 0; number < 0 && i < 10; ++i)
        if (!core->FindBookmark(i))
            number = i;
    if (number < 0)
        return;
    core->SetCaretPos(TCaretPos{core->CaretPos().X, Line});
    core->ToggleBookmark(number);
}

void TfOkno::EdytorSetBookmark(QObject*, TBookmark* Bookmark, bool&)
{
    const int number = Bookmark->BmIndex();
    if (number < 0 || number > 9)
        return;
    Bookmark->SetImageIndex(kBookmarkImage0 + number);
    Bookmark->SetBand(kBookmarkBand);
    Bookmark->SetHint(QStringLiteral("Zakładka ") + QString::number(number));
    // Deleting the text under a bookmark moves it with the text instead of losing it.
    Bookmark->SetAllowDelete(false);
}

// ---- the focus ----

void TfOkno::EdytorEnter(QObject*)
{
    FHost.SetLastEdytor(Edytor);
    FHost.SetLastOkno(this);
    // Current again: the refresh that rested while focus was elsewhere counts on.
    ParkedTimersResume();
}

void TfOkno::EdytorExit(QObject*) { FHost.SetLastOkno(nullptr); }

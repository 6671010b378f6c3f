#pragma once
// Reading tags the way the HTML and XML providers share: the tag context at the caret,
// the text a rescan after an edit covers, the walk over the tags of a text that skips
// comments and CDATA sections, and the attributes of one tag's text.

#include "document/providers/ProviderText.h"

#include <QString>
#include <QStringView>
#include <functional>

// What may follow "<" for the caret to count as inside a tag: a letter, a digit, "-",
// ":", "_", or ">" (the empty "<>"). A "/" does not: a closing tag takes no attributes.
bool CanFollowTagOpen(QChar c);

// The tag context at caret offset c. True when the caret stands inside an opening tag;
// Tag is then its name (empty while the caret is in the name or the tag has no blank
// before its end), Prop the attribute whose value holds the caret, Val the value of the
// attribute whose name holds the caret. TagText gets the tag from "<" to its delimiter.
// Outside a tag the result is false: with NameTagBefore, when a tag ends before the
// caret, Tag is "<" and that tag's name ("<p", "<style"); otherwise Tag stays empty.
bool MarkupTagContext(const ProviderText& t, int c, QString& Tag, QString& Prop, QString& Val, QString& TagText,
                      bool NameTagBefore);

// The characters [From, To] (1-based) a rescan covers: the whole text on the first scan;
// later 10 characters before the first change to 9 after the last, widened at each end
// to the whole tag it falls in, so a name or value typed into a long tag is seen whole.
// From > To when nothing changed.
void ChangedTagWindow(const ProviderText& t, bool FirstRun, int StartChange, int EndChange, int& From, int& To);
// Widens the changed span [StartChange, EndChange] by a change of Count characters at Pos;
// a Pos below 0 (the whole text replaced) makes it cover everything.
void NoteTextChange(int Pos, int Count, int& StartChange, int& EndChange);

// Calls Collect with the text after "<" up to and including ">" of every tag of Text
// that is not a closing tag, outside comments and CDATA sections.
void ScanTags(QStringView Text, const std::function<void(QStringView)>& Collect);

// Splits the text of one tag (as ScanTags gives it) into its name and attributes: Tag
// (when given) gets the name first, then Attribute each attribute's name and value, an attribute without value its own name as value. A quoted
// value without its closing quote is the rest of the text and is read again as further
// names; an unquoted value that runs to the end is read again as well, unless
// UnquotedEndEndsTag. Nothing is reported for an empty tag nor for "<?" and "<?xml".
void SplitTagAttributes(QStringView TagText, bool UnquotedEndEndsTag, const std::function<void(QStringView Name)>& Tag,
                        const std::function<void(QStringView Name, QStringView Value)>& Attribute);

QStringView TrimBlanks(QStringView s);
// Index of the first blank at or after From; -1 when none.
qsizetype FindBlank(QStringView s, qsizetype From = 0);

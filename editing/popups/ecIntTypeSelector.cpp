// The radix list a spin edit opens from its selector button: decimal, hexadecimal and
// binary, each with its glyph; choosing one switches the edit's value type.

#include "editing/popups/ecIntTypeSelector.h"

#include "editor/ecEditsRes.h"
#include "editing/popups/ecEdits_combo.h"
#include "editor/ecIntTypeSelectorService.h"
#include "platform/Color.h"

#include <QPointer>

namespace {

// The value types in the order of the list's entries.
constexpr TEditValueType RadixTypes[] = {vtInteger, vtHex, vtBinary};

TIntTypeSelector* MakeSelector(TCustomSpinSyntaxEdit* Edit)
{
    auto* selector = new TIntTypeSelector(Edit);
    selector->SetSyntMemo(Edit);
    selector->SetImages(GetSyntaxEditsRes()->IntTypesImages());
    selector->SetItems({QStringLiteral("Decimal"), QStringLiteral("Hexadecimal"), QStringLiteral("Binary")});
    selector->SetDisplayItems({QStringLiteral("\\i0\\  Decimal"), QStringLiteral("\\i1\\  Hexadecimal"),
                               QStringLiteral("\\i2\\  Binary")});
    selector->SetAutoSize(true);
    selector->SetSizable(false);
    selector->SetBgColor(ColorToQColor(clBtnFace));
    QPointer<TCustomSpinSyntaxEdit> edit(Edit);
    selector->OnAcceptListItem = [edit](QObject*, int Item) {
        if (edit && Item >= 0 && Item < int(std::size(RadixTypes)))
            edit->SetValueType(RadixTypes[Item]);
    };
    return selector;
}

class IntTypeSelectorPopup : public IIntTypeSelectorService {
public:
    void ShowIntTypeSelector(TCustomSpinSyntaxEdit* Edit, const QRect& ButtonRect) override
    {
        if (!Edit)
            return;
        auto* selector = qobject_cast<TIntTypeSelector*>(Edit->IntTypeSelector());
        if (!selector) {
            selector = MakeSelector(Edit);
            Edit->SetIntTypeSelector(selector);
        }
        selector->PopupAroundRect(ButtonRect);
    }
};

}  // namespace

void RegisterIntTypeSelector()
{
    static IntTypeSelectorPopup service;
    RegisterIntTypeSelectorService(&service);
}

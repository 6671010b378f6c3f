#pragma once
// The radix selector of a spin edit is a popup list of the layer above the editor: the
// spin edit opens it through this service, which that layer registers at start-up.
// Without a registered service the selector button does nothing.

#include <QRect>

class TCustomSpinSyntaxEdit;

class IIntTypeSelectorService {
public:
    virtual ~IIntTypeSelectorService() = default;
    // Shows the selector of Edit beside ButtonRect (screen pixels). The selector is made
    // on first use and kept as the edit's IntTypeSelector (owned by the edit); accepting
    // item 0, 1 or 2 sets the edit's ValueType to vtInteger, vtHex or vtBinary.
    virtual void ShowIntTypeSelector(TCustomSpinSyntaxEdit* Edit, const QRect& ButtonRect) = 0;
};

// The registered service (not owned); none by default. Registering null removes it.
void RegisterIntTypeSelectorService(IIntTypeSelectorService* Service);
IIntTypeSelectorService* IntTypeSelectorService();

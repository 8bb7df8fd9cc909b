#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QProxyStyle>

namespace Vesk::UI::Core {

// The style under the application's style sheet, and the base of the styles
// the program gives single widgets. In an interface that writes Arabic
// script the mnemonic letters are not underlined: Qt draws an underlined
// letter as a run of its own, which breaks it off the letters it joins. Their
// keys still work.
class VESK_EXPORT InterfaceStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Over `style` (owned); without one, over a new style of the kind the
    // application has.
    explicit InterfaceStyle(QStyle* style = nullptr);
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // Whether the interface's language underlines mnemonic letters.
    static bool underlinesMnemonics();
    // Makes the application's style an interface style, once.
    static void install();
};

} // namespace Vesk::UI::Core

#pragma once
// The look of the command and navigation buttons. The library asks the
// installed style for each button it draws; without one (or for a command the
// style gives no icon) the button shows its Persian caption as text.
//
// The program installs its style once at start-up (setCommandStyle); the
// style object must outlive every data view. Its answers are read when a bar
// is drawn (Init), so a style installed later serves the views made later.

#include "platform/rowkit/Commands.h"

#include <QIcon>
#include <QString>

namespace rowkit {

class CommandStyle {
public:
    virtual ~CommandStyle() = default;
    // The icon of a command button; a null icon keeps the text caption.
    virtual QIcon icon(int command) = 0;
    // The tooltip; an empty text gives the caption as tooltip.
    virtual QString toolTip(int command) = 0;
    // Whether the caption stays beside the icon (the batch buttons keep it).
    virtual bool keepsCaption(int command)
    {
        Q_UNUSED(command);
        return false;
    }
};

// Installs the style (nullptr: plain text buttons); returns the previous one.
CommandStyle *setCommandStyle(CommandStyle *style);
CommandStyle *commandStyle();

// The Persian caption of a command button ("جديد", "اصلاح", ...).
QString commandCaption(int command);

} // namespace rowkit

#pragma once
// Component kind texts: the second argument of Fields::Add when the screen
// lets the library make the field's control.
//
//   "TextBox", "DataCombo", "CheckBox"
//   "CheckBox (فروشنده)", "CheckBox(تاييد كننده)"      a check box with a caption
//   "Frame (خير , بلي )", "Frame(فعال ,غير فعال)"      option buttons, captions in order
//   any of them followed by "<Disabled>" (any case, with or without a blank
//   before it; "TextBox <> Disabled" too): shown, never changed
//   "<Disabled>" alone                                  a disabled text box
//   any of them followed by "<Enabled>" (same spellings): as without it
//   ""                                                  no control
//
// Kind names are matched without regard to case. Captions are trimmed.

#include <QString>
#include <QStringList>
#include <optional>

namespace rowkit {

struct ComponentKind {
    enum Type { None, TextBox, DataCombo, CheckBox, Frame };

    Type type = None;
    QString caption;     // CheckBox caption
    QStringList options; // Frame option captions, in order
    bool disabled = false;

    // nullopt with the reason in `error` for a text of no known kind.
    static std::optional<ComponentKind> parse(const QString &text, QString *error = nullptr);
};

} // namespace rowkit

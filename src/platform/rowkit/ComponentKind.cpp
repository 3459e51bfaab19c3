/*
 * Turns the short text describing a control into a ComponentKind. parse() first cuts a state mark
 * off the end, then matches the rest as a name with an optional bracketed list, and the name
 * decides what the list means. A text it cannot read gives nullopt and, when the caller passed
 * `error`, a message quoting the input.
 */
#include "platform/rowkit/ComponentKind.h"

#include <QRegularExpression>

namespace rowkit {

std::optional<ComponentKind> ComponentKind::parse(const QString &input, QString *error)
{
    ComponentKind k;
    QString t = input.trimmed();

    // "<Disabled>" or "<Enabled>" in any case, with or without a blank before
    // it, and the spelling "<> Disabled".
    static const QRegularExpression stateRe(QStringLiteral("\\s*<\\s*>?\\s*(disabled|enabled)\\s*>?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto dm = stateRe.match(t);
    if (dm.hasMatch()) {
        k.disabled = dm.captured(1).compare(QLatin1String("disabled"), Qt::CaseInsensitive) == 0;
        // "CheckBox (a) <Disabled>" is cut at the blank before "<", leaving "CheckBox (a)" for the
        // second match.
        t = t.left(dm.capturedStart()).trimmed();
        // "<Enabled>" alone also ends here, as a text box that is not disabled.
        if (t.isEmpty()) {
            k.type = TextBox;
            return k;
        }
    }
    if (t.isEmpty())
        return k;

    static const QRegularExpression re(QStringLiteral("^([A-Za-z]+)\\s*(?:\\((.*)\\))?$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(t);
    if (!m.hasMatch()) {
        if (error)
            *error = QStringLiteral("unknown component kind: %1").arg(input);
        return std::nullopt;
    }
    const QString name = m.captured(1).toLower();
    // The start is -1 when the brackets are absent, which tells "TextBox" from "TextBox()"; the
    // latter is refused.
    const bool hasList = m.capturedStart(2) >= 0;
    const QString list = m.captured(2);
    if (name == QLatin1String("textbox") && !hasList) {
        k.type = TextBox;
    } else if (name == QLatin1String("datacombo") && !hasList) {
        k.type = DataCombo;
    } else if (name == QLatin1String("checkbox")) {
        k.type = CheckBox;
        k.caption = list.trimmed();
    } else if (name == QLatin1String("frame") && hasList) {
        k.type = Frame;
        // Empty parts are kept, so "Frame(a,,b)" gives three options, the middle one without a
        // caption.
        for (const QString &o : list.split(u','))
            k.options << o.trimmed();
    } else {
        if (error)
            *error = QStringLiteral("unknown component kind: %1").arg(input);
        return std::nullopt;
    }
    return k;
}

} // namespace rowkit

/*
 * Turns a line edit owned by someone else into a Jalali date field. A validator limits what can be
 * typed, and an event filter on the box reformats the text when focus leaves it. No date is stored
 * here: Value, IsValid and reformat each read the box's text again through DateEntry::read. Taking
 * another box first hands the previous one back through Done.
 */
#include "platform/rowkit/DateCtrl.h"

#include "platform/rowkit/DateEntry.h"

#include <QEvent>
#include <QLineEdit>

namespace rowkit {

DateCtrl::DateCtrl(QLineEdit *textBox, QObject *parent) : QObject(parent)
{
    SetTextBox(textBox);
}

DateCtrl::~DateCtrl()
{
    Done();
}

void DateCtrl::SetTextBox(QLineEdit *textBox)
{
    if (textBox == m_box)
        return;
    Done();
    m_box = textBox;
    if (!m_box)
        return;
    m_validator = new DateEntry::Validator(m_box);
    m_box->setValidator(m_validator);
    m_box->installEventFilter(this);
}

QString DateCtrl::Value() const
{
    return m_box ? DateEntry::read(m_box->text()).compact() : QString();
}

void DateCtrl::SetValue(const QString &value)
{
    if (!m_box)
        return;
    const DateEntry::Reading r = DateEntry::read(value);
    m_box->setText(r.compact());
    reformat();
}

QString DateCtrl::Text() const
{
    return m_box ? m_box->text() : QString();
}

void DateCtrl::SetText(const QString &text)
{
    if (m_box)
        m_box->setText(text);
}

bool DateCtrl::IsValid() const
{
    return !m_box || DateEntry::read(m_box->text()).state != DateEntry::Reading::Invalid;
}

void DateCtrl::Done()
{
    // A destroyed box took its child validator with it, so nothing is left to undo.
    if (!m_box)
        return;
    m_box->removeEventFilter(this);
    // A validator someone else has set on the box since then stays in place.
    if (m_validator && m_box->validator() == m_validator)
        m_box->setValidator(nullptr);
    delete m_validator;
    m_box = nullptr;
}

bool DateCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // A box losing its focus while it is being destroyed is no longer a
        // line edit: there is nothing left to reformat.
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (box && box == m_box)
            reformat();
    }
    return QObject::eventFilter(watched, event);
}

void DateCtrl::reformat()
{
    const DateEntry::Reading r = DateEntry::read(m_box->text());
    // Invalid text stays as typed so the user can correct it.
    if (r.state == DateEntry::Reading::Invalid)
        return;
    const QString compact = r.compact();
    // With DateFormat 3, a typed "05/9/22" becomes "14050922" and is then shown as "1405/09/22".
    const QString shown = DateFormat >= 2 ? jalali::toSlash(compact) : compact;
    if (shown != m_box->text())
        m_box->setText(shown);
}

} // namespace rowkit

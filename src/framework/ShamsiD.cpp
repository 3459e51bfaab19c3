#include "framework/ShamsiD.h"

#include "db/JalaliCalendar.h"
#include "platform/rowkit/DateEntry.h"

#include <QApplication>
#include <algorithm>
#include <QFocusEvent>
#include <QTimer>

using rowkit::DateEntry::Reading;

ShamsiD::ShamsiD(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new rowkit::DateEntry::Validator(this));
    // The date reads year, month, day from left to right also in a right to
    // left screen.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

void ShamsiD::SetDateString(const QString &value)
{
    const Reading r = rowkit::DateEntry::read(value);
    const bool digits = (value.size() == 8 || value.size() == 6)
        && std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (value.isEmpty()) {
        m_dateString.clear();
        setText({});
    } else if (digits && r.state == Reading::Valid) {
        m_dateString = r.compact();
        setText(jalali::toSlash(m_dateString));
    } else {
        m_dateString = value;
        setText(value);
    }
    emit DateStringChanged();
}

bool ShamsiD::ISDataOK()
{
    const Reading r = rowkit::DateEntry::read(text());
    m_dateString = r.compact();
    if (r.state == Reading::Invalid)
        return false;
    setText(jalali::toSlash(m_dateString));
    return true;
}

void ShamsiD::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void ShamsiD::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (isReadOnly())
        return;
    const QString before = m_dateString;
    if (ISDataOK()) {
        if (m_edited)
            emit Changed();
    } else {
        QApplication::beep();
        // Only a move the user made (Tab or a click) is turned back, so two
        // boxes with bad dates do not hand the focus to each other forever.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && isEnabled())
                    setFocus(Qt::OtherFocusReason);
            });
    }
    if (before != m_dateString)
        emit DateStringChanged();
}

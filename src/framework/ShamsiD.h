#pragma once
// The program's Jalali date box. The user types a date as "1405/09/22",
// "05/9/22", "14050922" or "050922", in Latin, Persian or Arabic-Indic
// digits (a two-digit year reads as 14yy below 80, 13yy from 80); only
// digits, "/" and blanks can be typed. Leaving the box checks the date: a
// valid one is shown as "1405/09/22" and kept in DateString as "14050922";
// nothing (or only zeros) is no date, DateString ""; an invalid one beeps,
// leaves DateString "" and brings the focus back. Report and filter screens
// read DateString to bind into their conditions.

#include <QLineEdit>

class ShamsiD : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString DateString READ DateString WRITE SetDateString NOTIFY DateStringChanged)
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)

public:
    explicit ShamsiD(QWidget *parent = nullptr);

    // The accepted date "yyyymmdd", or "" for no date or a rejected entry.
    QString DateString() const { return m_dateString; }
    // Eight digits (or six, whose two-digit year is read as above) are shown
    // as "1405/09/22" and kept as eight digits; "" empties the box; any
    // other text is kept and shown unchanged.
    void SetDateString(const QString &value);

    // A locked box cannot be edited.
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool locked) { setReadOnly(locked); }

    // Checks the box's text and takes it as DateString when it is a valid
    // date or no date; false (DateString "") when it is not.
    bool ISDataOK();

signals:
    // The box was left with a valid date (or no date) after the user had
    // edited it.
    void Changed();
    void DateStringChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_edited = false;
    QString m_dateString;
};

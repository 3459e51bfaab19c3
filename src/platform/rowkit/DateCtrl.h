#pragma once
// The library's date control: it takes over a text box in which the user
// types a Jalali date (see DateEntry for what is read), shows the date in
// its DateFormat when the box is left, and gives the date as eight-digit
// text. Made by CSystem::NewDateCtrl; the caller (or the given parent)
// owns it. The box may be destroyed first: the control then has no box.

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QValidator>

namespace rowkit {

class DateCtrl : public QObject {
    Q_OBJECT
public:
    explicit DateCtrl(QLineEdit *textBox = nullptr, QObject *parent = nullptr);
    ~DateCtrl() override;

    // The text box being edited; setting one hands the previous one back.
    QLineEdit *TextBox() const { return m_box; }
    void SetTextBox(QLineEdit *textBox);

    // The date as eight digits "14050922"; "" when the box holds no date or
    // an invalid one.
    QString Value() const;
    // Shows a date given as eight or six digits or with slashes; an empty
    // or unreadable value empties the box.
    void SetValue(const QString &value);
    // The box's text as typed.
    QString Text() const;
    void SetText(const QString &text);
    // True when the box holds a valid date or nothing.
    bool IsValid() const;

    // How the box shows a date: 0 and 1 "14050922", 2 and 3 "1405/09/22".
    int DateFormat = 3;

    // Hands the text box back (its validator removed).
    void Done();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reformat();

    QPointer<QLineEdit> m_box;
    QPointer<QValidator> m_validator;
};

} // namespace rowkit

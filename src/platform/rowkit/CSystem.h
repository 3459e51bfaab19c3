#pragma once
// The data-view library's system object: one per process, alive from
// start-up to shut-down. It puts the program's message boxes, answers the
// Jalali date questions, codes stored passwords, makes connections and keeps
// the library's settings and log.
//
// Jalali texts: formats 0 and 1 give eight digits "yyyymmdd" (14050922),
// formats 2 and 3 "yyyy/mm/dd" (1405/09/22). Texts read by YearOf, MonthOf,
// DayOf and DateDifference may take either form ("1405/9/22" too).
//
// EncodeStr/DecodeStr coding of stored secrets (connection passwords in
// StartInfo.ini, the site settings and the users database, the company word
// of the command line): "kv1:" followed by the unpadded base64url text of
// nonce || tag || cipher text of crypto_secretbox under a key derived from
// the site's coding key (SiteKeys "Coding"), a new random nonce for every
// code. A code that was changed, or made under another key, decodes to
// nothing, never to a wrong text.
// The old form, upper-case hex of the UTF-8 bytes XOR a key stream of
// SHA-256(site key bytes + block counter, 4 bytes big-endian) for counter
// 0, 1, 2, ..., is still read, so that values written before stay usable
// until they are written again; it is never written.
//
// The log (LogStr) is the library's diagnostic file: no password, key or
// connection secret is ever written to it.

#include <QDate>
#include <QString>
#include <QVariant>

class QLineEdit;
class QObject;

namespace rowkit {

class Connection;
class DateCtrl;

class CSystem {
public:
    CSystem();
    ~CSystem();
    CSystem(const CSystem &) = delete;
    CSystem &operator=(const CSystem &) = delete;

    // The message box (Prompts::messageBox); the help file and context are
    // accepted and not used.
    int MsgBox(const QString &prompt, int buttons = 0, const QString &title = {}, const QString &helpFile = {},
               int context = 0);

    // Jalali text of a date in the formats above; empty for an invalid date.
    QString ShamsiDate(const QDate &date, int format = 0) const;
    // The day of that Jalali date; an invalid QDate when there is none.
    QDate DateOf(int year, int month, int day, int reserved = 0) const;
    // Parts of a Jalali date text; 0 when the text is not a valid date.
    int YearOf(const QString &jalaliText) const;
    int MonthOf(const QString &jalaliText) const;
    int DayOf(const QString &jalaliText) const;
    // Days from `first` to `second` (negative when `second` is earlier); 0
    // when either is not a valid date.
    int DateDifference(const QString &first, const QString &second) const;
    // A date (QDate, QDateTime, or a Jalali text) as Jalali text of the given
    // format; any other value as its own text.
    QString FormatDate(const QVariant &value, int format = 0) const;

    // The code of `text`; "" for an empty text, and when the site has no
    // coding key.
    QString EncodeStr(const QString &text) const;
    // The decoded text of either form; "" for a text that is not a code: a
    // changed or foreign code of the current form, an old form of odd length
    // or not hex, or bytes that are not UTF-8.
    QString DecodeStr(const QString &code) const;
    // True for a code of the old form, which the next write of its setting
    // replaces with the current one.
    static bool IsOldCode(const QString &code);

    // A new, unopened connection (see Connection); the caller owns it.
    Connection *NewConnection(const QString &server, const QString &database, const QString &login,
                              const QString &password) const;

    // A new date control over the text box (see DateCtrl); owned by the
    // caller, or by `parent` when one is given.
    DateCtrl *NewDateCtrl(QLineEdit *textBox = nullptr, QObject *parent = nullptr) const;

    // The error kept by the last failing library operation.
    QString LastError() const { return m_lastError; }
    void SetLastError(const QString &text) { m_lastError = text; }
    // Shows the kept error (critical, title "خطا") and clears it; false when
    // there was none.
    bool ShowError();

    // Appends a line with the time to the log file (nothing when none is set).
    void LogStr(const QString &text);
    // Ends the library's work before the object is released.
    void Done();

    // Settings.
    int UserID = 0;
    int DateFormat = 0;
    QString SetFileName;
    QString LogFileName;
    QString CommandLibName;
    QString ActiveReportClassName;

private:
    QString m_lastError;
};

} // namespace rowkit

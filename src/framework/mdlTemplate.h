#pragma once
// The program's one way to the data-view library's system object: message
// boxes, Jalali dates, the password coding and the library's settings. The
// object lives from CreateTemplate at start-up to DoneTemplate at shut-down.
// Before and after that the wrappers answer from a default object, so a
// message can always be shown; settings written then are not kept.

#include "platform/rowkit/CSystem.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class CXDataView;
class CXViewer;
class QObject;
namespace rowkit {
class Connection;
}

// The system object; null before CreateTemplate and after DoneTemplate.
extern rowkit::CSystem *gTemplate;

namespace mdlTemplate {

using ::gTemplate;

// How the system object is made; tests replace it to see a failure.
using Factory = std::function<std::unique_ptr<rowkit::CSystem>()>;
void SetFactory(Factory factory); // an empty function restores the default

// Creates gTemplate. A failing creation (no object, or an exception) shows
// "Template not registered !?" and is tried once more; false when that fails
// too, with the failure's own text in `error` (empty when it gave none).
bool CreateTemplate(QString *error = nullptr);
// The object's Done, then releases it.
void DoneTemplate();

int MsgBox(const QString &prompt, int buttons = 0, const QString &title = {}, const QString &helpFile = {},
           int context = 0);
QString ShamsiDate(const QDate &date, int format = 0);
QDate DateOf(int year, int month, int day, int reserved = 0);
int YearOf(const QString &jalaliText);
int MonthOf(const QString &jalaliText);
int DayOf(const QString &jalaliText);
int DateDifference(const QString &first, const QString &second);
QString FormatDate(const QVariant &value, int format = 0);
QString EncodeStr(const QString &text);
QString DecodeStr(const QString &code);

int UserID();
void SetUserID(int userId);
int DateFormat();
void SetDateFormat(int format);
QString SetFileName();
void SetSetFileName(const QString &path);
QString LogFileName();
void SetLogFileName(const QString &path);

void LogStr(const QString &text);
bool ShowError();

// The factories of the data views and viewers every screen uses: a new
// wrapper bound to the connection. `owner` (the screen) deletes it with
// itself; Done ends its work earlier.
CXDataView *NewXDataView(rowkit::Connection *connection, QObject *owner = nullptr);
CXViewer *NewXViewer(rowkit::Connection *connection, QObject *owner = nullptr);

} // namespace mdlTemplate

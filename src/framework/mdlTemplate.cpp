/*
 * Puts free functions in front of the library's system object. The wrappers reach it through
 * sys(), which at each call picks gTemplate or, when that is null, a default object.
 * CreateTemplate and DoneTemplate exchange the global, while the two New functions build view
 * wrappers without using it.
 */
#include "framework/mdlTemplate.h"

#include "framework/CXDataView.h"
#include "framework/CXViewer.h"

#include "platform/rowkit/Prompts.h"

#include <exception>

// Owns its object: CreateTemplate releases a new one into it and DoneTemplate deletes it, so other
// code must not.
rowkit::CSystem *gTemplate = nullptr;

namespace mdlTemplate {

namespace {

// Made on first use, so SetFactory also works during static initialisation. It starts empty, which
// selects the plain CSystem.
Factory &factory()
{
    static Factory f;
    return f;
}

// The reference should not be kept, since CreateTemplate and DoneTemplate delete the object behind
// it. Nothing written to the fallback is carried over to gTemplate.
rowkit::CSystem &sys()
{
    if (gTemplate)
        return *gTemplate;
    static rowkit::CSystem fallback;
    return fallback;
}

// Turns an exception into a null result. A factory that returns null leaves `error` untouched, so
// the caller has to clear it beforehand.
std::unique_ptr<rowkit::CSystem> tryCreate(QString *error)
{
    try {
        if (factory())
            return factory()();
        return std::make_unique<rowkit::CSystem>();
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
    } catch (...) {
        error->clear();
    }
    return nullptr;
}

} // namespace

void SetFactory(Factory f)
{
    factory() = std::move(f);
}

bool CreateTemplate(QString *error)
{
    QString why;
    std::unique_ptr<rowkit::CSystem> made = tryCreate(&why);
    if (!made) {
        rowkit::Prompts::messageBox(QStringLiteral("Template not registered !?"),
                                    rowkit::Prompts::Critical | rowkit::Prompts::OkCancel,
                                    QStringLiteral("ERROR Registering Template"));
        // Without this, the first attempt's text would be reported when the second fails without
        // giving any.
        why.clear();
        made = tryCreate(&why);
    }
    if (!made) {
        if (error)
            *error = why;
        return false;
    }
    // The old object goes only once the new one exists, so a failed creation leaves gTemplate as
    // it was.
    delete gTemplate;
    gTemplate = made.release();
    return true;
}

void DoneTemplate()
{
    // A second call, or one without a successful CreateTemplate, ends here.
    if (!gTemplate)
        return;
    gTemplate->Done();
    delete gTemplate;
    gTemplate = nullptr;
}

int MsgBox(const QString &prompt, int buttons, const QString &title, const QString &helpFile, int context)
{
    return sys().MsgBox(prompt, buttons, title, helpFile, context);
}

QString ShamsiDate(const QDate &date, int format)
{
    return sys().ShamsiDate(date, format);
}
QDate DateOf(int year, int month, int day, int reserved)
{
    return sys().DateOf(year, month, day, reserved);
}
int YearOf(const QString &jalaliText)
{
    return sys().YearOf(jalaliText);
}
int MonthOf(const QString &jalaliText)
{
    return sys().MonthOf(jalaliText);
}
int DayOf(const QString &jalaliText)
{
    return sys().DayOf(jalaliText);
}
int DateDifference(const QString &first, const QString &second)
{
    return sys().DateDifference(first, second);
}
QString FormatDate(const QVariant &value, int format)
{
    return sys().FormatDate(value, format);
}
QString EncodeStr(const QString &text)
{
    return sys().EncodeStr(text);
}
QString DecodeStr(const QString &code)
{
    return sys().DecodeStr(code);
}

int UserID()
{
    return sys().UserID;
}
void SetUserID(int userId)
{
    sys().UserID = userId;
}
int DateFormat()
{
    return sys().DateFormat;
}
void SetDateFormat(int format)
{
    sys().DateFormat = format;
}
QString SetFileName()
{
    // Reads the stored path; SetSetFileName is the one that writes it.
    return sys().SetFileName;
}
void SetSetFileName(const QString &path)
{
    sys().SetFileName = path;
}
QString LogFileName()
{
    return sys().LogFileName;
}
void SetLogFileName(const QString &path)
{
    sys().LogFileName = path;
}

void LogStr(const QString &text)
{
    sys().LogStr(text);
}
bool ShowError()
{
    return sys().ShowError();
}

// Construction only sets the owner; Initialize binds the connection, so callers receive a view
// that has had both steps.
CXDataView *NewXDataView(rowkit::Connection *connection, QObject *owner)
{
    auto *view = new CXDataView(owner);
    view->Initialize(connection);
    return view;
}

CXViewer *NewXViewer(rowkit::Connection *connection, QObject *owner)
{
    auto *viewer = new CXViewer(owner);
    viewer->Initialize(connection);
    return viewer;
}

} // namespace mdlTemplate

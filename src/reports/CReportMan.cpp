/*
 * Finds, fills and shows the printed form of a business document, and keeps the global system
 * object and main connection that printing relies on. ShowReport checks the key, lets choose pick
 * document and layout from the registry, builds the window, sets its captions and hands the query
 * and key to the data control before showing it. The choice depends on the current unit and
 * company held in globals, so the same report name can print differently after these change.
 * SetTemplate has to run before DefineConnection, which opens connections through the system
 * object.
 */
#include "reports/CReportMan.h"
#include "db/Preferences.h"

#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/CSystem.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"

#include "db/Database.h"

reports::CReportMan *gReportMan = nullptr;

namespace reports {

namespace {

// The security database's application number of this program.
constexpr int ApplicationID = 29;

// A key counts parts of 1/Key::One, so this is 19 whole units plus 1010 parts; with Key::One at
// 10000 that is 19.1010, the unit 19.101.
const Key Unit19 = Key::fromUnits(19 * Key::One + 1010);

// What the manager sets on a layout, per report name.
struct Captions {
    QString report;
    QString title;       // the title label "lblTitle"
    QString titleLayout; // only on this layout when set
    QString tag;         // the window's title
    bool maximised = false;
    bool companyLabel = false; // "lblCompany" shows the login's company
    bool reportInfo = false;   // pTitle, pSign, pCopies, pISONo from GetReportInfo
};

const QList<Captions> &captionTable()
{
    // Built once and never changed, so the pointers captionsOf returns into it stay valid. Rows
    // are filled by position and must follow the field order of Captions.
    static const QList<Captions> table{
        {QStringLiteral("Darkhast"),
         QStringLiteral("درخواست خريد"),
         QStringLiteral("dsrDarkhastA4_"),
         {},
         false,
         false,
         false},
        {QStringLiteral("DarkhastKala"),
         QStringLiteral("درخواست از انبار"),
         QStringLiteral("dsrDarkhastKala_"),
         {},
         false,
         true,
         false},
        {QStringLiteral("DarkhastEnteghal"), QStringLiteral("درخواست انتقال"), {}, {}, false, false, true},
        {QStringLiteral("DarkhastTFA"), QStringLiteral("درخواست توليد از انبار"), {}, {}, false, false, false},
        {QStringLiteral("MojavezEnteghal"), QStringLiteral("مجوز انتقال"), {}, {}, false, false, false},
        {QStringLiteral("MojavezAmani"), QStringLiteral("مجوز تحويل اماني"), {}, {}, false, false, false},
        {QStringLiteral("SefareshHa_Plastic"), {}, {}, QStringLiteral("چاپ فرم سفارش"), true, false, false},
        {QStringLiteral("Factor_Full"), {}, {}, QStringLiteral("چاپ فرم فاكتور"), true, false, false},
        {QStringLiteral("Factor_Full_New"), {}, {}, QStringLiteral(" چاپ فرم فاكتور- هزينه ها"), true, false, false},
    };
    return table;
}

const Captions *captionsOf(const QString &reportName)
{
    // The match is exact, including case; a report without a row keeps the texts its layout came
    // with.
    for (const Captions &c : captionTable())
        if (c.report == reportName)
            return &c;
    return nullptr;
}

void warn(const QString &text)
{
    rowkit::Prompts::messageBox(text, rowkit::Prompts::Exclamation | rowkit::Prompts::MsgBoxRtlReading,
                                QStringLiteral("چاپ"));
}

} // namespace

CReportMan::CReportMan(ReportRegistry &registry) : m_registry(registry)
{
    // Looks at gMainConnection on each call instead of storing the database, so it follows the
    // replacement that DefineConnection may make.
    mainDatabase = [] { return gMainConnection ? gMainConnection->database() : nullptr; };
}

CReportMan::~CReportMan()
{
    Done();
}

void CReportMan::Done()
{
    m_done = true;
}

QString CReportMan::noDocumentMessage(const QString &reportName)
{
    return QStringLiteral("گزارش «%1» در سيستم تعريف نشده است").arg(reportName);
}

QString CReportMan::noLayoutMessage(const QString &reportName)
{
    return QStringLiteral("براي واحد تداركات و شركت جاري فرم چاپي گزارش «%1» تعريف نشده است").arg(reportName);
}

QString CReportMan::noKeyMessage()
{
    return QStringLiteral("سند مورد نظر براي چاپ مشخص نشده است");
}

QString CReportMan::unitCompanyName()
{
    // The setting wins when present; the literal is the default handed to the lookup.
    return os::SiteSettings::value(QStringLiteral("Reports"), QStringLiteral("Unit19CompanyName"),
                                   QStringLiteral("شركت بازرگاني كلوندار"));
}

QString CReportMan::variantOf(const QString &reportName)
{
    if (reportName != QLatin1String("DarkhastCheck"))
        return {};
    // The plain form is settled before any database is touched, so it needs no connection.
    // Otherwise the preference decides between "G" and the empty variant, and a failed read leaves
    // as a DbError that choose catches.
    if (bytRepType == 0)
        return QStringLiteral("Self");
    db::Database *database = mainDatabase ? mainDatabase() : nullptr;
    if (!database)
        return {};
    if (db::preferences::groupChequeLayout(*database))
        return QStringLiteral("G");
    return {};
}

CReportMan::Choice CReportMan::choose(const QString &reportName)
{
    // On success both pointers are set and the message is empty; on each early return the layout
    // is still null and the message tells why.
    Choice c;
    c.document = m_registry.document(reportName);
    if (!c.document) {
        c.message = noDocumentMessage(reportName);
        return c;
    }
    QString variant;
    try {
        variant = variantOf(reportName);
    } catch (const db::DbError &e) {
        c.message = e.message();
        return c;
    }
    // An entry without a make function counts as no layout, yet the pointer stays set, so callers
    // must test make as well as layout.
    c.layout = m_registry.chooseLayout(reportName, gKelvandarSN, gCompanyID, variant);
    if (!c.layout || !c.layout->make)
        c.message = noLayoutMessage(reportName);
    return c;
}

ReportWindow *CReportMan::ShowReport(const QString &reportName, const QString &commandText,
                                     const QVariantList &parameters)
{
    Q_UNUSED(commandText);
    // An empty list and a first value that does not convert to a key end in the same message,
    // before the registry is asked.
    const std::optional<Key> key = parameters.isEmpty() ? std::nullopt : Key::fromVariant(parameters.at(0));
    if (!key) {
        warn(noKeyMessage());
        return nullptr;
    }
    const Choice choice = choose(reportName);
    // Passing this test also proves that choice.document is set, because choose looks for a layout
    // only after finding the document; the code below relies on that.
    if (!choice.layout || !choice.layout->make) {
        warn(choice.message);
        return nullptr;
    }

    const ReportContext context = loginContext(mainDatabase ? mainDatabase() : nullptr);
    std::optional<reporting::Layout> layout = makeLayout(choice.layout->make, context);
    if (!layout)
        return nullptr;
    // The layout is moved into the window, so from here on it must be reached through
    // window->layout(), as the captions call does.
    auto *window = new ReportWindow(std::move(*layout));
    reportsetting::SetupReport(*window, choice.layout->setupMode);
    setCaptions(reportName, *choice.layout, window->layout(), *window);
    window->DataControl1.connection = context.database;
    // A document may build its query from the database it runs on; without such a function or
    // without a connection the fixed text is used.
    window->DataControl1.source =
        choice.document->sqlOf && context.database ? choice.document->sqlOf(*context.database) : choice.document->sql;
    // The list holds the key once, so the document's query can bind only one value.
    window->DataControl1.parameters = {QVariant::fromValue(*key)};
    window->Show();
    return window;
}

void CReportMan::setCaptions(const QString &reportName, const LayoutChoice &choice, reporting::Layout &layout,
                             ReportWindow &window)
{
    const Captions *c = captionsOf(reportName);
    if (!c)
        return;
    // An empty titleLayout means any layout. "Darkhast" sets its title only on "dsrDarkhastA4_",
    // while "DarkhastEnteghal" sets it on whichever layout was chosen.
    if (!c->title.isEmpty() && (c->titleLayout.isEmpty() || c->titleLayout == choice.layoutName))
        layout.setText(QStringLiteral("lblTitle"), c->title);
    if (c->companyLabel)
        layout.setText(QStringLiteral("lblCompany"), gCompanyName);
    // Comes after the general company label so that the unit's own name would win if both applied.
    if (reportName == QLatin1String("Darkhast") && gKelvandarSN == Unit19)
        layout.setText(QStringLiteral("lblCompany"), unitCompanyName());
    if (c->reportInfo) {
        // The four texts start empty and GetReportInfo leaves them so when it finds no row, which
        // blanks the labels; the result is therefore not tested.
        QString title, sign, copies, isoNo;
        GetReportInfo(reportName, title, sign, copies, isoNo);
        layout.setText(QStringLiteral("pTitle"), title);
        layout.setText(QStringLiteral("pSign"), sign);
        layout.setText(QStringLiteral("pCopies"), copies);
        layout.setText(QStringLiteral("pISONo"), isoNo);
    }
    if (!c->tag.isEmpty())
        window.Tag = c->tag;
    window.maximised = c->maximised;
}

bool CReportMan::GetReportInfo(const QString &reportName, QString &title, QString &sign, QString &copies,
                               QString &isoNo)
{
    db::Database *security = openSecurity ? openSecurity() : nullptr;
    bool found = false;
    if (security) {
        try {
            // With rows in force from day 10, 20 and 30 and today being day 25, the row of day 20
            // is taken; on equal days the higher RepParID wins. Today's value must have the same
            // form as ExecDate for the comparison to hold.
            const db::RecordSet rs = security->query(
                QStringLiteral("SELECT RepPar.Title, RepPar.Sign, RepPar.Copies, RepPar.ISONo "
                               "FROM AppRep INNER JOIN RepPar ON AppRep.AppRepID = RepPar.AppRepID "
                               "WHERE AppRep.ApplicationID = ? AND AppRep.ReportName = ? "
                               "AND RepPar.ExecDate <= ? AND RepPar.CompanyID = ? "
                               "ORDER BY RepPar.ExecDate DESC, RepPar.RepParID DESC LIMIT 1"),
                {ApplicationID, reportName, Date_Module::TodayShamsi(QStringLiteral("LONG")), gCompanyID});
            if (rs.rowCount() == 1) {
                title = rs.text(0, u"Title");
                sign = rs.text(0, u"Sign");
                copies = rs.text(0, u"Copies");
                isoNo = rs.text(0, u"ISONo");
                found = true;
            }
        } catch (const db::DbError &) {
            // The parameters are optional: a report prints without them.
        }
    }
    // Runs whether the query succeeded, failed or had no database at all; the texts have been
    // copied out by then.
    if (closeSecurity)
        closeSecurity();
    return found;
}

void CReportMan::SetTemplate(rowkit::CSystem *system)
{
    // The first system object stays: later calls neither replace it nor copy settings into it.
    if (gTemplate || !system)
        return;
    if (mdlTemplate::CreateTemplate() && gTemplate) {
        gTemplate->LogFileName = system->LogFileName;
        gTemplate->SetFileName = system->SetFileName;
        gTemplate->DateFormat = system->DateFormat;
    }
}

rowkit::CSystem *CReportMan::Template() const
{
    return gTemplate;
}

void CReportMan::DefineConnection(rowkit::Connection &connection)
{
    // A difference in any of the four login values retires the old connection. Clearing the
    // pointer after the delete is what lets the code below open a new one.
    if (gMainConnection && gMainConnection != &connection
        && (gMainConnection->SQLServerName() != connection.SQLServerName()
            || gMainConnection->SQLDatabaseName() != connection.SQLDatabaseName()
            || gMainConnection->SQLUserId() != connection.SQLUserId()
            || gMainConnection->SQLPassword() != connection.SQLPassword())) {
        gMainConnection->Done();
        delete gMainConnection;
        gMainConnection = nullptr;
    }
    // Reached with a connection still set when it already matches; it is then kept, and its file
    // name and timeouts are not updated.
    if (gMainConnection || !gTemplate)
        return;
    gMainConnection = gTemplate->NewConnection(connection.SQLServerName(), connection.SQLDatabaseName(),
                                               connection.SQLUserId(), connection.SQLPassword());
    // These are copied before OpenConnection so that they are in place when the connection is
    // opened.
    gMainConnection->IniFileName = connection.IniFileName;
    gMainConnection->ConnectionTimeout = connection.ConnectionTimeout;
    gMainConnection->CommandTimeout = connection.CommandTimeout;
    gMainConnection->OpenConnection();
}

} // namespace reports

#pragma once
// The report manager: prints the business documents of the system. A screen
// calls ShowReport with a report name and the document's key (element 0 of
// the parameters); the manager takes the document query the owning
// subsystem registered, binds the key, picks the layout by report name,
// current procurement unit, company and settings (ReportRegistry), sets the
// layout's captions and shows it in a report window.
//
// Unlike a silent no-op, a report name without a registered document, or a
// unit or company without a layout, gets a message saying so.
//
// One instance lives from the login to shut-down (gReportMan).

#include "reports/ReportRegistry.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace db {
class Database;
}
namespace rowkit {
class Connection;
class CSystem;
} // namespace rowkit

namespace reports {

class ReportWindow;

class CReportMan {
public:
    explicit CReportMan(ReportRegistry &registry = ReportRegistry::instance());
    // Class_Terminate: calls Done.
    ~CReportMan();
    CReportMan(const CReportMan &) = delete;
    CReportMan &operator=(const CReportMan &) = delete;

    // Sets the done flag once; the main window calls it at shut-down.
    void Done();
    bool IsDone() const { return m_done; }

    // Prints the document; the command text is not used, of the parameters
    // only element 0 (the key). Returns the window shown, or nullptr when a
    // message told the user why nothing is printed.
    ReportWindow *ShowReport(const QString &reportName, const QString &commandText, const QVariantList &parameters);

    // Members the program keeps for its callers; they change nothing.
    void GetReport(const QVariant &reportKey) { Q_UNUSED(reportKey); }
    void InitBaseData(int year, Key unit)
    {
        Q_UNUSED(year);
        Q_UNUSED(unit);
    }
    void ShowReportForm(QWidget *form) { Q_UNUSED(form); }

    // Makes sure the program's system object exists (creating it with the
    // given object's log, settings and date format when it does not).
    void SetTemplate(rowkit::CSystem *system);
    rowkit::CSystem *Template() const;
    // Makes the main connection match `connection` (server, database,
    // login, password): a different one is closed and a new one opened.
    void DefineConnection(rowkit::Connection &connection);

    QString rpUserName() const { return m_userName; }
    void SetRpUserName(const QString &name) { m_userName = name; }

    // 0: the cheque request prints on the plain form; otherwise on the
    // printed form that the "PrintChequeBarimet" setting chooses.
    int bytRepType = 0;

    // Title, signature block, copies and quality-document number of a report
    // for the login's company: the newest parameter row in force (ExecDate
    // not after today). The outputs keep what they held when there is none
    // or the security database cannot be read. True when a row was found.
    bool GetReportInfo(const QString &reportName, QString &title, QString &sign, QString &copies, QString &isoNo);

    // The layout a print of `reportName` gets now; without one, the message
    // the user is shown.
    struct Choice {
        const ReportDocument *document = nullptr;
        const LayoutChoice *layout = nullptr;
        QString message;
    };
    Choice choose(const QString &reportName);
    // The variant a report name is printed in ("Self", "G" or "" for
    // "DarkhastCheck"; "" for the others).
    QString variantOf(const QString &reportName);

    // The databases the manager reads. By default the main connection, and
    // nothing for the security database until the shell provides it.
    std::function<db::Database *()> mainDatabase;
    std::function<db::Database *()> openSecurity;
    std::function<void()> closeSecurity;

    // The messages shown instead of an empty print.
    static QString noDocumentMessage(const QString &reportName);
    static QString noLayoutMessage(const QString &reportName);
    static QString noKeyMessage();

    // The company name the purchase-request form shows for unit 19.101.
    static QString unitCompanyName();

private:
    void setCaptions(const QString &reportName, const LayoutChoice &choice, reporting::Layout &layout,
                     ReportWindow &window);

    ReportRegistry &m_registry;
    QString m_userName;
    bool m_done = false;
};

} // namespace reports

// The program's report manager; null before the first login.
extern reports::CReportMan *gReportMan;

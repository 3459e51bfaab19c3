#pragma once
// The printed documents of the system and their layouts. Each subsystem
// registers, from a static initialiser in its own folder:
//  - the document query of a report name: SQL whose one `?` takes the
//    document's key as a bound parameter;
//  - its layouts, each for a report name and, where the choice depends on
//    them, a procurement unit, a company and a variant (a text the report
//    manager derives from settings, e.g. "Self" or "G" for cheque requests).
//
//   const bool registered = reports::ReportRegistry::instance().addLayout(
//       {QStringLiteral("Darkhast"), Key::parse(u"1.101"), {}, {}, QStringLiteral("dsrDarkhastA4_"), makeLayout});
//
// A layout registered with a unit (or company) serves only that unit
// (company); one without serves every unit (company). The most specific
// registration wins: unit and company, then unit, then company, then
// neither. The variant must be equal (empty matches empty only).

#include "platform/reporting/Layout.h"

#include "db/Key.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace db {
class Database;
}

namespace reports {

class ReportWindow;

// What a layout may read while it is made: the main database and the login.
struct ReportContext {
    db::Database *database = nullptr;
    Key unit;
    QString unitName;
    int company = 0;
    QString companyName;
    QString userName;
};

struct ReportDocument {
    QString reportName; // compared exactly, case included
    QString sql;        // one '?' placeholder: the document's key
    // When set, the query in the words of the connection's engine (a text
    // list); `sql` is then not used.
    std::function<QString(const db::Database &)> sqlOf = {};
};

struct LayoutChoice {
    QString reportName;
    std::optional<Key> unit;
    std::optional<int> company;
    QString variant;
    QString layoutName;
    std::function<reporting::Layout(const ReportContext &)> make;
    // The set-up mode the window gets (reportsetting::SetupReport).
    int setupMode = 0;
};

// The context of the logged-in user, reading `database`.
ReportContext loginContext(db::Database *database);
// Makes a layout; a database error is shown (over `parent`) and gives
// nothing.
std::optional<reporting::Layout> makeLayout(const std::function<reporting::Layout(const ReportContext &)> &make,
                                            const ReportContext &context, QWidget *parent = nullptr);

// A drill-down report (reports/DrillDown.h): opened from a link of another
// report over its query, each `?` taking the key the link carries.
struct DrillDown {
    QString layoutName;
    std::function<reporting::Layout(const ReportContext &)> make;
    QString sql;
    QString tag; // the window's title
    // Sets the window up for the key before it runs (a heading from the
    // database); optional.
    std::function<void(ReportWindow &, const Key &)> prepare = {};
};

class ReportRegistry {
public:
    // The registry the program's report manager uses.
    static ReportRegistry &instance();

    // Both return true, so that a static initialiser can keep the result.
    // A second document of the same name replaces the first.
    bool addDocument(ReportDocument document);
    bool addLayout(LayoutChoice choice);
    // A second drill-down of the same layout name replaces the first.
    bool addDrillDown(DrillDown drillDown);

    const ReportDocument *document(const QString &reportName) const;
    // The layout for a print; nullptr when none fits.
    const LayoutChoice *chooseLayout(const QString &reportName, Key unit, int company, const QString &variant) const;
    const DrillDown *drillDown(const QString &layoutName) const;

private:
    QList<ReportDocument> m_documents;
    QList<LayoutChoice> m_layouts;
    QList<DrillDown> m_drillDowns;
};

} // namespace reports

#pragma once
// What the supplier subsystem's printed lists share: a table of columns laid
// out right to left (a heading row and a detail row), the company name of
// the reports.

#include "platform/reporting/LayoutBuilder.h"

#include <QString>
#include <initializer_list>
#include <optional>

namespace db {
class Database;
}

namespace suppliers::print {

struct Column {
    const char *label, *field, *column; // column nullptr: the running row number
    const char16_t *caption;
    double width; // 0: what is left
};

// One heading row (at `headingsAt` in `headings`) and one detail row of the
// same columns, right to left across `width`.
void table(reporting::SectionBuilder &headings, double headingsAt, reporting::SectionBuilder &detail, double width,
           std::initializer_list<Column> columns);

// The company name the reports print (Preferences "ReportCompName"); empty
// when its value is NULL, nothing when the key is missing.
std::optional<QString> companyName(db::Database *database);

} // namespace suppliers::print

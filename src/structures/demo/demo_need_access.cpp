// Demo rights on the raw-material need report: the system managers, the
// structure clerk (126) and the structure viewer (127) open it.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

constexpr int kItem = 5601;
const demo::AccessItem kItems[] = {{"mnuViewerNiaz", u"گزارش نياز مواد اوليه", "Mnu"}};

void fill(db::Database &d)
{
    demo::insertAccessRights(d, kItem, kItems, 56000,
                             demo::rightsOnEach(1, {{1, demo::E}, {126, demo::E}, {127, demo::E}}));
}

const bool registered = db::DemoData::add({320, QStringLiteral("need report rights"), fill});

} // namespace

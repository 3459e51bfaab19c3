// Demo rights on the raw-material need report: the system managers, the
// structure clerk (126) and the structure viewer (127) open it.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

constexpr int kItem = 5601;
const demo::AccessItem kNeedReport{"mnuViewerNiaz", u"گزارش نياز مواد اوليه", "Mnu"};

void fill(db::Database &d)
{
    demo::insertAccessItem(d, kItem, kNeedReport);
    int serial = 56000;
    for (int group : {1, 126, 127})
        demo::insertGroupRight(d, ++serial, group, kItem, demo::E);
}

const bool registered = db::DemoData::add({320, QStringLiteral("need report rights"), fill});

} // namespace

// Demo warehouse kinds: the kind a request row names for the warehouse that
// is to receive or hand out its goods.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

struct Kind {
    int code;
    const char16_t *name;
};

const Kind kKinds[] = {
    {1, u"انبار مواد اوليه"},
    {2, u"انبار قطعات"},
    {3, u"انبار ملزومات"},
    {4, u"انبار محصول"},
};

void fill(db::Database &d)
{
    for (const Kind &k : kKinds)
        demo::insert(d, QStringLiteral("Anbar.aNoeAnbar"),
                     {QStringLiteral("NoeAnbarSN"), QStringLiteral("NoeAnbarCode"), QStringLiteral("Dsc")},
                     {demo::key(k.code, 101), k.code, QString::fromUtf16(k.name)});
}

const bool registered = db::DemoData::add({131, QStringLiteral("aNoeAnbar"), fill});

} // namespace

// Demo property-office marks: durable goods (tools, office machines and the
// pneumatic cylinders of the machines) need the property office's
// confirmation when requested, and their printed request says so.

#include "db/Database.h"
#include "db/DemoData.h"

namespace {

const char16_t *const kPropertyGoods[] = {
    u"جك پنوماتيك دستگاه تزريق", u"جك پنوماتيك دستگاه بادي",
    u"جك پنوماتيك دستگاه پركن",  u"دريل شارژي",
    u"كوليس ديجيتال 15 سانتي",   u"ماشين حساب",
};

void fill(db::Database &d)
{
    for (const char16_t *name : kPropertyGoods)
        d.exec(QStringLiteral("UPDATE Anbar.aKala SET St1 = 1 WHERE Dsc = ?"), {QString::fromUtf16(name)});
}

// After the goods (130).
const bool registered = db::DemoData::add({132, QStringLiteral("aKala St1"), fill});

} // namespace

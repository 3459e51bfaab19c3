/*
 * Supplies one fixed list of demo users, built inside the accessor at its first call and shared by
 * reference after that. Because the list is a local static, it is ready even for a caller that
 * runs while other files' static objects are still being constructed.
 */
#include "db/neighbours/DemoUsers.h"

namespace demo {

const QList<DemoUser> &users()
{
    // Values are matched to DemoUser's fields by position. Other demo rows repeat these numbers as
    // plain integers: fund users 104, 106 and 109, and 106 as the one who enters pay orders.
    // Renumbering a user here means changing those too.
    static const QList<DemoUser> list = {
        {55, QStringLiteral("مدير سيستم"), 1000, QStringLiteral("مدير سيستم"), QStringLiteral("1234"), true},
        {101, QStringLiteral("علي رضايي"), 1101, QStringLiteral("كارشناس برنامه ريزي توليد"), QStringLiteral("1234"),
         true},
        {102, QStringLiteral("مريم احمدي"), 1102, QStringLiteral("سرپرست توليد"), QStringLiteral("1234"), true},
        {103, QStringLiteral("حسين كريمي"), 1103, QStringLiteral("مدير كارخانه"), QStringLiteral("1234"), true},
        {104, QStringLiteral("زهرا محمدي"), 1104, QStringLiteral("كارشناس خريد"), QStringLiteral("1234"), true},
        {105, QStringLiteral("رضا حسيني"), 1105, QStringLiteral("انباردار"), QStringLiteral("1234"), true},
        {106, QStringLiteral("فاطمه موسوي"), 1106, QStringLiteral("حسابدار"), QStringLiteral("1234"), true},
        {107, QStringLiteral("محمد جعفري"), 1107, QStringLiteral("كارمند اداري"), QStringLiteral("1234"), true},
        {108, QStringLiteral("ناصر قاسمي"), 1108, QStringLiteral("حسابرس داخلي"), QStringLiteral("1234"), true},
        {109, QStringLiteral("ليلا صادقي"), 1109, QStringLiteral("كارشناس ارشد خريد"), QStringLiteral("1234"), true},
        {110, QStringLiteral("امير نجفي"), 1110, QStringLiteral("سرپرست تداركات ساوه"), QStringLiteral("1234"), true},
        {111, QStringLiteral("سعيد نوري"), 1111, QStringLiteral("انباردار سيستم انبار"), QStringLiteral("1234"), true},
        {112, QStringLiteral("اكبر طاهري"), 1112, QStringLiteral("كارشناس خريد (بازنشسته)"), QStringLiteral("1234"),
         false},
        {126, QStringLiteral("پروين اكبري"), 1126, QStringLiteral("كارشناس ساختار محصول"), QStringLiteral("1234"),
         true},
        {127, QStringLiteral("بهرام كاظمي"), 1127, QStringLiteral("كارشناس كنترل كيفيت"), QStringLiteral("1234"), true},
    };
    // The reference stays valid until the program ends, so callers may loop over it without a
    // copy.
    return list;
}

} // namespace demo

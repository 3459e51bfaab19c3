// Demo rights on purchase orders: the system managers keep everything; the
// procurement experts (104, 109) write orders of every kind, their lines,
// delivery and stage plans, make them final and temporary again, register
// their purchase permits, correct the dates of temporary orders, keep the
// stage catalogue and look at the staged-orders report; the approvers (103)
// decide the orders flagged for management.

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 2251, past the items of the other demo fillers.
constexpr int kFirstItem = 2251;
constexpr int kFirstRight = 22500;

const demo::AccessItem kItems[] = {
    {"mnuSefaresh", u"سفارشات خريد", "Mnu"},
    {"tSefaresh", u"سفارشات", "Tbl"},
    {"tSefareshHa", u"رديفهاي سفارش", "Tbl"},
    {"tZamanBandieErsal", u"زمانبندي ارسال كالا", "Tbl"},
    {"tSefareshXMarahel", u"مراحل سفارش مرحله دار", "Tbl"},
    {"tMarahelSefaresh", u"مراحل سفارش", "Tbl"},
    {"cmdMovaghatSefaresh", u"موقت كردن سفارش نهايي", "Spc"},
    {"cmdDarjMojavezKharid", u"درج مجوز خريد", "Spc"},
    {"JariNahaiee", u"جاري / نهايي سفارش مرحله دار", "Spc"},
    {"mnuSefareshMarhaledar", u"سفارشات مرحله‌دار", "Mnu"},
    {"mnuSefareshEt", u"سفارش خريد مرحله دار ", "Mnu"},
    {"mnuMarahelSefaresh", u"مراحل سفارش", "Mnu"},
    {"mnuTaeedeSefaresh", u"تاييد سفارشات", "Mnu"},
    {"mnuEditSefaresh", u"اصلاح تاريخ سفارش", "Mnu"},
    {"mnuR29SefareshM", u"18- گزارش سفارشات مرحله دار", "Mnu"},
};

// Groups: 1 system managers, 4 approvers, 5 procurement experts.
const demo::GroupRight kRights[] = {
    {1, 0, All}, {1, 1, All}, {1, 2, All}, {1, 3, All},    {1, 4, All},  {1, 5, All},   {1, 6, All},  {1, 7, All},
    {1, 8, All}, {5, 0, E},   {5, 1, All}, {5, 2, All},    {5, 3, All},  {5, 4, All},   {5, 5, All},  {5, 6, E},
    {5, 7, E},   {5, 8, E},   {1, 9, All}, {1, 10, All},   {1, 11, All}, {1, 12, All},  {1, 13, All}, {1, 14, All},
    {5, 9, E},   {5, 10, E},  {5, 11, E},  {5, 13, E | U}, {5, 14, E},   {4, 1, E | U}, {4, 2, E},    {4, 12, E},
};

void fill(db::Database &d)
{
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, kRights);
}

const bool registered = db::DemoData::add({265, QStringLiteral("tSefaresh rights"), fill});

} // namespace

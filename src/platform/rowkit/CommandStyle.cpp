/*
 * Holds the button names and captions of the commands and the pointer to the installed
 * CommandStyle. The text lookups use the command code as the index into one table, so the table
 * and the Command enum must keep the same order.
 */
#include "platform/rowkit/CommandStyle.h"

namespace rowkit {

namespace {

// Not owned: setCommandStyle() hands the old pointer back and deletes nothing.
CommandStyle *g_style = nullptr;

struct CommandText {
    const char *name;
    const char *caption; // UTF-8
};

// In command-code order.
const CommandText kCommands[CommandCount] = {
    {"New", "جديد"},   {"Edit", "اصلاح"},   {"Delete", "حذف"},          {"Refresh", "بازخواني"},
    {"Save", "ذخيره"}, {"Abort", "انصراف"}, {"BatchSave", "ذخيره همه"}, {"BatchAbort", "انصراف همه"},
    {"Print", "چاپ"},  {"First", "اولين"},  {"Prev", "قبلي"},           {"Next", "بعدي"},
    {"Last", "آخرين"}, {"Find", "جستجو"},   {"Filter", "فيلتر"},        {"Close", "بستن"},
};

} // namespace

QString commandName(int command)
{
    // Codes 0 to 15 pass; others give an empty text instead of reading outside the table.
    if (command < 0 || command >= CommandCount)
        return {};
    return QString::fromLatin1(kCommands[command].name);
}

QString commandCaption(int command)
{
    if (command < 0 || command >= CommandCount)
        return {};
    return QString::fromUtf8(kCommands[command].caption);
}

CommandStyle *setCommandStyle(CommandStyle *style)
{
    CommandStyle *old = g_style;
    g_style = style;
    return old;
}

CommandStyle *commandStyle()
{
    return g_style;
}

} // namespace rowkit

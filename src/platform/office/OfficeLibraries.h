#pragma once
// The libraries behind the Excel and Word files (libxlsxwriter writes .xlsx,
// minizip reads and writes zip packages, libfreexl reads .xls), resolved at
// run time the first time a file is written or read: a start, a login and
// every screen that makes no such file load none of them, nor what they
// need in turn. Each table's `ok` is false when its library cannot be loaded;
// the callers then refuse the file with missingMessage().

#include <QString>

#include <freexl.h>
#include <unzip.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace office {

// clang-format off
#define KEL_XLSXWRITER_FUNCTIONS(X)                                                                     \
    X(workbook_new) X(workbook_new_opt) X(workbook_add_worksheet) X(workbook_add_format) X(workbook_close) \
    X(worksheet_right_to_left) X(worksheet_set_column) X(worksheet_write_blank) X(worksheet_write_number)  \
    X(worksheet_write_string) X(worksheet_write_formula_num) X(format_set_align) X(format_set_bg_color)     \
    X(format_set_bold) X(format_set_border) X(format_set_font_color) X(format_set_num_format)              \
    X(format_set_pattern) X(format_set_reading_order) X(format_set_text_wrap) X(lxw_strerror)

#define KEL_MINIZIP_FUNCTIONS(X)                                                                         \
    X(unzOpen64) X(unzClose) X(unzLocateFile) X(unzGoToFirstFile) X(unzGoToNextFile)                      \
    X(unzGetCurrentFileInfo64) X(unzOpenCurrentFile) X(unzReadCurrentFile) X(unzCloseCurrentFile)       \
    X(zipOpen64) X(zipOpenNewFileInZip64) X(zipWriteInFileInZip) X(zipCloseFileInZip) X(zipClose)

#define KEL_FREEXL_FUNCTIONS(X)                                                                          \
    X(freexl_open) X(freexl_close) X(freexl_get_info) X(freexl_get_worksheet_name)                        \
    X(freexl_select_active_worksheet) X(freexl_worksheet_dimensions) X(freexl_get_cell_value)

// clang-format on
#define KEL_OFFICE_MEMBER(name) decltype(&::name) name = nullptr;

struct Xlsxwriter {
    KEL_XLSXWRITER_FUNCTIONS(KEL_OFFICE_MEMBER)
    bool ok = false;
};

struct Minizip {
    KEL_MINIZIP_FUNCTIONS(KEL_OFFICE_MEMBER)
    bool ok = false;
};

struct Freexl {
    KEL_FREEXL_FUNCTIONS(KEL_OFFICE_MEMBER)
    bool ok = false;
};

#undef KEL_OFFICE_MEMBER

// Each loaded once, on its first call.
const Xlsxwriter &xlsxwriter();
const Minizip &minizip();
const Freexl &freexl();

// What the user is told when one of them is not installed on this
// workstation: trying again would not help.
QString missingMessage();

} // namespace office

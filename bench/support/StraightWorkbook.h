#pragma once

// A workbook written straight through libxlsxwriter, as the exports'
// references write theirs: constant memory, one right-to-left sheet and a
// right-to-left text format. Header only: the benchmarks that use it link
// libxlsxwriter themselves.

#include <QString>
#include <xlsxwriter.h>

namespace bench {

struct StraightWorkbook {
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *text = nullptr;

    explicit StraightWorkbook(const QString &path)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        const QByteArray file = path.toUtf8();
        book = workbook_new_opt(file.constData(), &options);
        if (!book)
            return;
        sheet = workbook_add_worksheet(book, nullptr);
        worksheet_right_to_left(sheet);
        text = workbook_add_format(book);
        format_set_reading_order(text, 2);
    }
    bool ok() const { return book != nullptr; }
    // Writes the file; false when it could not be written.
    bool close() { return workbook_close(book) == LXW_NO_ERROR; }
};

} // namespace bench

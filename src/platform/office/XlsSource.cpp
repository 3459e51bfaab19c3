// The cells of an old Excel workbook (.xls): libfreexl reads the cells, and
// XlsRecords what libfreexl leaves out (formulas' values, truth values and
// errors, percentages, merged ranges).

#include "platform/office/CellFormats.h"
#include "platform/office/OfficeLibraries.h"
#include "platform/office/WorkbookSource.h"
#include "platform/office/XlsRecords.h"

#include <QFile>

namespace office {

namespace {

const QString kFormulasUnreadable =
    QStringLiteral("مقدار فرمولهاي اين فايل اكسل خوانده نمي شود؛ آن را با قالب xlsx ذخيره كنيد");

class XlsSource : public Workbook::Source {
public:
    XlsSource(const void *handle, XlsRecords records) : m_handle(handle), m_records(std::move(records))
    {
        unsigned int count = 0;
        if (freexl().freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK)
            for (unsigned int i = 0; i < count; ++i) {
                const char *name = nullptr;
                m_names << (freexl().freexl_get_worksheet_name(m_handle, i, &name) == FREEXL_OK && name
                                ? QString::fromUtf8(name)
                                : QStringLiteral("Sheet%1").arg(i + 1));
            }
    }
    ~XlsSource() override { freexl().freexl_close(m_handle); }

    QStringList sheetNames() const override { return m_names; }

    bool cells(int i, SparseCells &cells, QString &error) override
    {
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        if (freexl().freexl_select_active_worksheet(m_handle, i) != FREEXL_OK
            || freexl().freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK) {
            error = unreadableMessage();
            return false;
        }
        // The cells libfreexl leaves empty or misreads, with their values.
        const XlsRecords::Sheet &records = m_records.sheet(recordsSheet(i));
        for (auto it = records.cells.cbegin(); it != records.cells.cend(); ++it) {
            if (!cells.add(it.key().first, it.key().second, it.value())) {
                error = tooManyCellsMessage();
                return false;
            }
        }
        cells.merged = records.merged;
        for (unsigned int r = 0; r < rowCount; ++r) {
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue v;
                if (freexl().freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK
                    || records.cells.contains({int(r), int(c)}))
                    continue;
                Cell cell;
                switch (v.type) {
                case FREEXL_CELL_INT: cell = {Cell::Number, QString::number(v.value.int_value)}; break;
                case FREEXL_CELL_DOUBLE: cell = {Cell::Number, numberText(v.value.double_value)}; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: cell = {Cell::Text, QString::fromUtf8(v.value.text_value)}; break;
                default: continue;
                }
                if (records.percentages.contains({int(r), int(c)}))
                    cell = shownAs(cell, CellFormat::Percent);
                if (!cells.add(int(r), int(c), std::move(cell))) {
                    error = tooManyCellsMessage();
                    return false;
                }
            }
        }
        return true;
    }

private:
    // The worksheet of the records that is libfreexl's sheet `i`: the one
    // of the same name, else the one in the same place.
    int recordsSheet(int i) const
    {
        const int named = m_records.sheetNames().indexOf(m_names.value(i));
        if (named >= 0)
            return named;
        return m_records.sheetNames().size() == m_names.size() ? i : -1;
    }

    const void *m_handle;
    XlsRecords m_records;
    QStringList m_names;
};

} // namespace

std::unique_ptr<Workbook::Source> openXls(const QString &path, QString &error)
{
    const void *handle = nullptr;
    if (freexl().freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl().freexl_close(handle);
        error = unreadableMessage();
        return nullptr;
    }
    // Without the values of its formulas a price would read as nothing.
    XlsRecords records;
    if (!records.read(path)) {
        freexl().freexl_close(handle);
        error = kFormulasUnreadable;
        return nullptr;
    }
    return std::make_unique<XlsSource>(handle, std::move(records));
}

} // namespace office

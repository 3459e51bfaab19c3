/*
 * Fills tables of function pointers from shared libraries at run time. One list macro per library
 * yields both the table's members and the symbol names resolved here, so a function added to the
 * list is declared and looked up together.
 */
#include "platform/office/OfficeLibraries.h"

#include <QLibrary>
#include <type_traits>

namespace office {

namespace {

// Loads the library `name` of major version `version` (as the build found
// it) and resolves every member of `table` named in `list`.
template<class Table, class List>
Table load(const char *name, const char *version, List list)
{
    Table table;
    // The destructor of QLibrary does not unload the library, so the pointers stay valid after
    // `lib` is gone.
    QLibrary lib(QString::fromLatin1(name), QString::fromLatin1(version));
    if (!lib.load())
        return table;
    // One missing symbol leaves `ok` false while other pointers may be set, so callers have to
    // test `ok`.
    bool all = true;
    list(table, [&lib, &all](auto &fn, const char *symbol) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(symbol));
        all = all && fn != nullptr;
    });
    table.ok = all;
    return table;
}

#define KEL_OFFICE_TAKE(name) take(t.name, #name);

} // namespace

const Xlsxwriter &xlsxwriter()
{
    // A failed load is kept as well: a library installed later is found only after a restart.
    static const Xlsxwriter loaded =
        load<Xlsxwriter>(KEL_XLSXWRITER_NAME, KEL_XLSXWRITER_VERSION,
                         [](Xlsxwriter &t, auto take) { KEL_XLSXWRITER_FUNCTIONS(KEL_OFFICE_TAKE) });
    return loaded;
}

const Minizip &minizip()
{
    static const Minizip loaded = load<Minizip>(KEL_MINIZIP_NAME, KEL_MINIZIP_VERSION,
                                                [](Minizip &t, auto take) { KEL_MINIZIP_FUNCTIONS(KEL_OFFICE_TAKE) });
    return loaded;
}

const Freexl &freexl()
{
    static const Freexl loaded = load<Freexl>(KEL_FREEXL_NAME, KEL_FREEXL_VERSION,
                                              [](Freexl &t, auto take) { KEL_FREEXL_FUNCTIONS(KEL_OFFICE_TAKE) });
    return loaded;
}

QString missingMessage()
{
    return QStringLiteral(
        "نرم افزار خواندن و نوشتن فايل هاي Excel و Word روي اين رايانه نصب نيست؛ به مسئول سيستم خبر دهيد");
}

} // namespace office

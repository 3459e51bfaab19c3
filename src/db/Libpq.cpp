/*
 * Loads the PostgreSQL client library on the first call of functions() and keeps its entry points
 * in one table. A static initializer fills the table once, so threads that call at the same moment
 * wait for it and then read the same constant. Callers test `ok` before using a pointer, and test
 * the pipeline pointers separately.
 */
#include "db/Libpq.h"

#include <QLibrary>
#include <type_traits>

namespace db::libpq {

const Functions &functions()
{
    static const Functions loaded = [] {
        Functions f;
        // The QLibrary object goes when the lambda returns, but its destructor does not unload the
        // library, so the pointers stay valid.
        QLibrary lib(QStringLiteral("pq"), 5);
        if (!lib.load())
            return f;
        bool all = true;
        // The cast takes its type from the field, so a name put beside the wrong field would still
        // compile and then be called with the wrong signature.
        auto take = [&lib, &all](auto &fn, const char *name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
            all = all && fn != nullptr;
        };
        take(f.execParams, "PQexecParams");
        take(f.exec, "PQexec");
        take(f.resultStatus, "PQresultStatus");
        take(f.resultErrorField, "PQresultErrorField");
        take(f.resultErrorMessage, "PQresultErrorMessage");
        take(f.clear, "PQclear");
        take(f.status, "PQstatus");
        take(f.backendPID, "PQbackendPID");
        take(f.describePortal, "PQdescribePortal");
        take(f.nfields, "PQnfields");
        take(f.fname, "PQfname");
        take(f.ftype, "PQftype");
        take(f.ntuples, "PQntuples");
        take(f.cmdTuples, "PQcmdTuples");
        take(f.getisnull, "PQgetisnull");
        take(f.getvalue, "PQgetvalue");
        take(f.getlength, "PQgetlength");
        take(f.unescapeBytea, "PQunescapeBytea");
        take(f.freemem, "PQfreemem");
        take(f.putCopyData, "PQputCopyData");
        take(f.putCopyEnd, "PQputCopyEnd");
        take(f.getResult, "PQgetResult");
        take(f.getCopyData, "PQgetCopyData");
        take(f.errorMessage, "PQerrorMessage");
        take(f.sendQueryParams, "PQsendQueryParams");
        take(f.sendQuery, "PQsendQuery");
        take(f.consumeInput, "PQconsumeInput");
        take(f.isBusy, "PQisBusy");
        take(f.socket, "PQsocket");
        take(f.getCancel, "PQgetCancel");
        take(f.cancel, "PQcancel");
        take(f.freeCancel, "PQfreeCancel");
        take(f.sendDescribePortal, "PQsendDescribePortal");
        // Settled before the optional names are tried. One name missing above makes it false,
        // though the pointers that were found stay set.
        f.ok = all;
        // Not needed: without them, statements go one after another.
        all = true;
        take(f.enterPipelineMode, "PQenterPipelineMode");
        take(f.exitPipelineMode, "PQexitPipelineMode");
        take(f.pipelineSync, "PQpipelineSync");
        // All three or none, so that finding one pointer is enough to know the others are there.
        if (!all) {
            f.enterPipelineMode = nullptr;
            f.exitPipelineMode = nullptr;
            f.pipelineSync = nullptr;
        }
        return f;
    }();
    return loaded;
}

QString missingMessage()
{
    return QStringLiteral(
        "نرم افزار ارتباط با سرور پايگاه داده (PostgreSQL) روي اين رايانه نصب نيست؛ به مسئول سيستم خبر دهيد");
}

} // namespace db::libpq

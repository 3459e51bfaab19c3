#pragma once
// The PostgreSQL client library's functions, resolved once at run time from
// the library the Qt driver speaks through on its PostgreSQL connections: a
// program that works on SQLite never loads it, nor what it needs in turn.
// The few paths that talk to the server directly (server cursors, bulk rows
// through COPY) call it through here; `ok` is false when it cannot be
// loaded, and they then leave the work to the driver or refuse it.

#include <QString>
#include <libpq-fe.h>

namespace db::libpq {

struct Functions {
    decltype(&::PQexecParams) execParams = nullptr;
    decltype(&::PQexec) exec = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQresultErrorField) resultErrorField = nullptr;
    decltype(&::PQresultErrorMessage) resultErrorMessage = nullptr;
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQbackendPID) backendPID = nullptr;
    decltype(&::PQdescribePortal) describePortal = nullptr;
    decltype(&::PQnfields) nfields = nullptr;
    decltype(&::PQfname) fname = nullptr;
    decltype(&::PQftype) ftype = nullptr;
    decltype(&::PQntuples) ntuples = nullptr;
    decltype(&::PQcmdTuples) cmdTuples = nullptr;
    decltype(&::PQgetisnull) getisnull = nullptr;
    decltype(&::PQgetvalue) getvalue = nullptr;
    decltype(&::PQgetlength) getlength = nullptr;
    decltype(&::PQunescapeBytea) unescapeBytea = nullptr;
    decltype(&::PQfreemem) freemem = nullptr;
    decltype(&::PQputCopyData) putCopyData = nullptr;
    decltype(&::PQputCopyEnd) putCopyEnd = nullptr;
    decltype(&::PQgetResult) getResult = nullptr;
    decltype(&::PQgetCopyData) getCopyData = nullptr;
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    // A statement sent without waiting, so that it can be cancelled.
    decltype(&::PQsendQueryParams) sendQueryParams = nullptr;
    decltype(&::PQsendQuery) sendQuery = nullptr;
    decltype(&::PQconsumeInput) consumeInput = nullptr;
    decltype(&::PQisBusy) isBusy = nullptr;
    decltype(&::PQsocket) socket = nullptr;
    decltype(&::PQgetCancel) getCancel = nullptr;
    decltype(&::PQcancel) cancel = nullptr;
    decltype(&::PQfreeCancel) freeCancel = nullptr;
    decltype(&::PQsendDescribePortal) sendDescribePortal = nullptr;
    bool ok = false;
    // Statements sent together and answered together (libpq 14 and later);
    // all three nullptr with an older library, and `ok` does not depend on
    // them.
    decltype(&::PQenterPipelineMode) enterPipelineMode = nullptr;
    decltype(&::PQexitPipelineMode) exitPipelineMode = nullptr;
    decltype(&::PQpipelineSync) pipelineSync = nullptr;
};

const Functions &functions();

// What the user is told when the library, or Qt's driver over it, is not
// installed on this workstation: trying again would not help.
QString missingMessage();

} // namespace db::libpq

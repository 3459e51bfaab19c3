/*
 * Reads a zip package wholly into memory and writes such a list back through minizip, whose
 * functions are reached by way of minizip(). Both directions are all or nothing: a reading error
 * in one part discards the whole list, and a writing error removes the file.
 */
#include "platform/office/DocxPackage.h"
#include "platform/office/OfficeLibraries.h"

#include <QDateTime>
#include <QFile>

namespace office {

std::optional<QList<PackagePart>> readPackage(const QString &path)
{
    if (!minizip().ok)
        return std::nullopt;
    const QByteArray file = QFile::encodeName(path);
    unzFile zip = minizip().unzOpen64(file.constData());
    if (!zip)
        return std::nullopt;
    QList<PackagePart> parts;
    bool ok = minizip().unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        unz_file_info64 info{};
        char name[1024] = {};
        // One byte less than the zeroed buffer is offered, so the name ends with a zero even when
        // it fills the space.
        if (minizip().unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK
            || minizip().unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
            break;
        }
        PackagePart part;
        part.name = QString::fromUtf8(name);
        char buffer[16384];
        int n = 0;
        while ((n = minizip().unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            part.data.append(buffer, n);
        // The loop ends at 0 for the end of the part and below 0 for an error. Closing is tested
        // too, since that is where minizip reports a wrong checksum.
        const bool readAll = n == 0 && minizip().unzCloseCurrentFile(zip) == UNZ_OK;
        if (!readAll) {
            ok = false;
            break;
        }
        parts << part;
        const int next = minizip().unzGoToNextFile(zip);
        // The end of the list is the normal way out and leaves `ok` true; another code than UNZ_OK
        // ends the loop as a failure.
        if (next == UNZ_END_OF_LIST_OF_FILE)
            break;
        ok = next == UNZ_OK;
    }
    minizip().unzClose(zip);
    if (!ok || parts.isEmpty())
        return std::nullopt;
    return parts;
}

bool writePackage(const QString &path, const QList<PackagePart> &parts)
{
    if (!minizip().ok)
        return false;
    const QByteArray file = QFile::encodeName(path);
    zipFile zip = minizip().zipOpen64(file.constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = uInt(now.time().second());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_mday = uInt(now.date().day());
    // minizip counts months from 0, unlike QDate, but takes the year in full.
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_year = uInt(now.date().year());
    bool ok = true;
    for (const PackagePart &p : parts) {
        const QByteArray name = p.name.toUtf8();
        if (minizip().zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_DEFAULT_COMPRESSION, 0)
            != ZIP_OK) {
            ok = false;
            break;
        }
        const bool written = p.data.isEmpty()
            || minizip().zipWriteInFileInZip(zip, p.data.constData(), unsigned(p.data.size())) == ZIP_OK;
        // The entry is closed even when writing its data failed, so the close stands first in the
        // condition.
        if (minizip().zipCloseFileInZip(zip) != ZIP_OK || !written) {
            ok = false;
            break;
        }
    }
    // zipClose writes the package's directory, without which the file cannot be read, so its
    // failure counts as much as that of a part. It also runs after an error, to release the
    // handle.
    if (minizip().zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    if (!ok)
        QFile::remove(path);
    return ok;
}

// The match is exact, including case. The pointer leads into the list and holds only until the
// list grows or is reassigned.
PackagePart *findPart(QList<PackagePart> &parts, const QString &name)
{
    for (PackagePart &p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

} // namespace office

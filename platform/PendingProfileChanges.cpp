/*
 * Passes one settings write's changes to whichever process writes the store next. The constructor
 * serializes the changes with QDataStream into a uniquely named part file, then renames it to a
 * pending file beside the store. TakeAll, called under the write lock, reads every pending file
 * oldest first and applies each to the store. The destructor removes the pending file if it is
 * still there.
 */
#include "PendingProfileChanges.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <atomic>

#include <unistd.h>

namespace platform {

namespace {
const char* const kPendingMark = ".pending-";
const char* const kPartMark = ".part-";

// Unique among the writes of every process.
QString UniqueTail()
{
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the atomic counter separates writes within one
    // process, as in "4711-0" then "4711-1".
    return QString::number(getpid()) + "-" + QString::number(counter++);
}

bool Read(const QString& file, ProfileChanges& changes)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&in);
    stream.setVersion(QDataStream::Qt_6_0);
    stream >> changes;
    return stream.status() == QDataStream::Ok;
}
} // namespace

PendingProfileChanges::PendingProfileChanges(const QString& storeFile, const ProfileChanges& changes)
{
    // Written under another name first, so a writer never takes half a file;
    // not synced, as the store's own write is.
    const QString tail = UniqueTail();
    QFile out(storeFile + kPartMark + tail);
    // NewOnly fails when the name already exists. A failed open leaves m_file empty, so IsLeft is
    // false.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    QDataStream stream(&out);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << changes;
    out.close();
    const QString file = storeFile + kPendingMark + tail;
    if (stream.status() == QDataStream::Ok && out.error() == QFileDevice::NoError && out.rename(file))
        m_file = file;
    else
        out.remove();
}

PendingProfileChanges::~PendingProfileChanges()
{
    if (IsLeft())
        QFile::remove(m_file);
}

bool PendingProfileChanges::WereTaken() const
{
    return IsLeft() && !QFileInfo::exists(m_file);
}

QStringList PendingProfileChanges::TakeAll(const QString& storeFile, QSettings& store)
{
    const QFileInfo storeInfo(storeFile);
    const QDir folder = storeInfo.absoluteDir();
    QStringList taken;
    // Oldest first, so a later write's value of a key is the one kept.
    const QStringList names =
        folder.entryList({storeInfo.fileName() + kPendingMark + "*"}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& name : names) {
        const QString file = folder.filePath(name);
        ProfileChanges changes;
        // A file that cannot be read is still listed as taken, so it is removed with the rest once
        // the store is written.
        if (Read(file, changes))
            ApplyProfileChanges(changes, store);
        taken.append(file);
    }
    return taken;
}

void ApplyProfileChanges(const ProfileChanges& changes, QSettings& store)
{
    for (const auto& [key, value] : changes) {
        if (value.isValid())
            store.setValue(key, value);
        else
            store.remove(key);
    }
}

} // namespace platform

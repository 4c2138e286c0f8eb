#include "Settings.h"

#include "Messages.h"
#include "PendingProfileChanges.h"
#include "SettingsWriteLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <sys/stat.h>

#include <chrono>

namespace platform {

namespace {
QSettings Store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "QSV",
                     QString::fromStdString(ProgramName()));
}

QString Key(const std::string& section, const std::string& name)
{
    return QString::fromStdString(section) + "/" + QString::fromStdString(name);
}

// Far longer than any write of a store takes; a run whose write waited so
// long goes on without it.
constexpr std::chrono::seconds kWriteLockLimit{10};

// Under our lock the store's own lock file is there only when left behind or
// made by someone else: a stale one is cleared, and any other (a live holder,
// a folder of that name) is not waited for, as the store would wait for ever.
bool StoreLockIsFree(const QString& storeFile)
{
    const QString lockFile = storeFile + ".lock";
    struct stat status {};
    if (lstat(QFile::encodeName(lockFile).constData(), &status) != 0)
        return true;
    QLockFile probe(lockFile);
    return probe.tryLock(0);
}

// Every write of every program goes through here, one after another under our
// own lock file beside the store, so the store's own lock is never waited
// for; the writer holding it also makes the writes waiting for it. A store
// that cannot be written is left as it is, and nobody is told.
void Write(const ProfileChanges& changes)
{
    // Its sync reads the file again under the store's lock and merges.
    QSettings store = Store();
    const QString storeFile = store.fileName();
    QDir().mkpath(QFileInfo(storeFile).absolutePath());
    const PendingProfileChanges pending(storeFile, changes);
    const SettingsWriteLock lock(QFile::encodeName(storeFile + ".writelock").toStdString(), kWriteLockLimit);
    if (lock.KeptByAnother() || pending.WereTaken() || !StoreLockIsFree(storeFile))
        return;
    const QStringList taken = PendingProfileChanges::TakeAll(storeFile, store);
    // This write's own values are the newest.
    ApplyProfileChanges(changes, store);
    store.sync();
    // A store that was not written leaves each waiting write to try its own.
    if (store.status() != QSettings::NoError)
        return;
    for (const QString& file : taken)
        QFile::remove(file);
}

QVariant StoredText(const std::string& value)
{
    // Text that is not valid UTF-8 (a file name's bytes) is kept as bytes.
    const QString text = QString::fromStdString(value);
    if (text.toStdString() == value)
        return text;
    return QByteArray::fromStdString(value);
}
} // namespace

std::string GetProfileString(const std::string& section, const std::string& name,
                             const std::string& defaultValue)
{
    const QVariant value = Store().value(Key(section, name));
    if (!value.isValid())
        return defaultValue;
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toStdString();
}

void WriteProfileString(const std::string& section, const std::string& name,
                        const std::string& value)
{
    WriteProfileStrings(section, {{name, value}});
}

void WriteProfileStrings(const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& values)
{
    ProfileChanges changes;
    for (const auto& [name, value] : values)
        changes.append({Key(section, name), StoredText(value)});
    Write(changes);
}

int GetProfileInt(const std::string& section, const std::string& name, int defaultValue)
{
    bool ok = false;
    int value = Store().value(Key(section, name)).toInt(&ok);
    return ok ? value : defaultValue;
}

void WriteProfileInt(const std::string& section, const std::string& name, int value)
{
    Write({{Key(section, name), value}});
}

std::vector<std::uint8_t> GetProfileBinary(const std::string& section, const std::string& name)
{
    QByteArray bytes = Store().value(Key(section, name)).toByteArray();
    return {bytes.begin(), bytes.end()};
}

void WriteProfileBinary(const std::string& section, const std::string& name,
                        const std::vector<std::uint8_t>& value)
{
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
    Write({{Key(section, name), bytes}});
}

void RemoveProfileValue(const std::string& section, const std::string& name)
{
    Write({{Key(section, name), QVariant()}});
}

bool SyncProfile()
{
    QSettings store = Store();
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace platform

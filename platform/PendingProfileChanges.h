#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

class QSettings;

namespace platform {

// Values for keys of a settings store; an invalid value removes its key.
using ProfileChanges = QList<std::pair<QString, QVariant>>;

// The changes of one write, left in a file beside the store before the write
// waits for the lock, so that whichever writer holds it makes every waiting
// write with its own: runs started together then sync the store a few times
// instead of once each, one after another.
class PendingProfileChanges {
public:
    PendingProfileChanges(const QString& storeFile, const ProfileChanges& changes);
    // Removes the file when no writer took it.
    ~PendingProfileChanges();
    PendingProfileChanges(const PendingProfileChanges&) = delete;
    PendingProfileChanges& operator=(const PendingProfileChanges&) = delete;

    // False when no file could be made: the write makes its changes itself.
    bool IsLeft() const { return !m_file.isEmpty(); }
    // The file is gone: another writer made these changes (asked under the lock).
    bool WereTaken() const;

    // Puts every change left beside `storeFile` into `store`; the names of the
    // files it took, to be removed once the store is written.
    static QStringList TakeAll(const QString& storeFile, QSettings& store);

private:
    QString m_file;
};

// Puts `changes` into `store`.
void ApplyProfileChanges(const ProfileChanges& changes, QSettings& store);

} // namespace platform

// The user of a terminal program a test started: types QSV_PLAYED_KEYS into the
// connected terminal and answers the download directory with QSV_PLAYED_DIRECTORY
// (left open without it). Each window it sees is written to QSV_PLAYED_SEEN (a
// box by its text), a warning box is answered, and File > Exit is chosen once
// the file QSV_PLAYED_EXIT exists.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

class PlayedUser : public QObject {
public:
    PlayedUser() : m_keys(qgetenv("QSV_PLAYED_KEYS"))
    {
        connect(&m_steps, &QTimer::timeout, this, &PlayedUser::Step);
        m_steps.start(20);
    }

private:
    void Step()
    {
        if (!m_bExitChosen && QFile::exists(qEnvironmentVariable("QSV_PLAYED_EXIT", "/nonexistent"))) {
            m_bExitChosen = true;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                // Outside this step: the timer does not fire again while its step runs.
                if (auto* exit = window->findChild<QAction*>("57665"))
                    return QTimer::singleShot(0, exit, &QAction::trigger);
            }
        }
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!widget->isVisible())
                continue;
            if (widget->isWindow())
                Report(widget);
            if (widget->isWindow() && widget->objectName() == "9701" && qEnvironmentVariableIsSet("QSV_PLAYED_DIRECTORY")) {
                widget->findChild<QComboBox*>("9740")->setEditText(qEnvironmentVariable("QSV_PLAYED_DIRECTORY"));
                widget->findChild<QPushButton*>("1")->click();
                return;
            }
            // The main window's title names the port once it is open; the keys are posted,
            // as a key that opens a dialog must not run it inside this step.
            if (!m_keys.isEmpty() && widget->inherits("CLogWnd") && widget->window()->windowTitle().contains("COM")) {
                for (char key : std::exchange(m_keys, QByteArray())) {
                    const int code = key == '\r' ? static_cast<int>(Qt::Key_Return) : key;
                    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                        QApplication::postEvent(widget, new QKeyEvent(type, code, Qt::NoModifier, QString(QChar(key))));
                }
            }
        }
    }

    void Report(QWidget* window)
    {
        if (m_seen.contains(window))
            return;
        m_seen.push_back(window);
        auto* box = qobject_cast<QMessageBox*>(window);
        QFile seen(qEnvironmentVariable("QSV_PLAYED_SEEN"));
        if (seen.open(QIODevice::Append))
            seen.write((box ? box->text() : window->objectName()).toUtf8() + "\n");
        if (box && box->icon() == QMessageBox::Warning)
            QTimer::singleShot(0, box, &QDialog::accept);
    }

    QByteArray m_keys;
    QTimer m_steps;
    QList<QPointer<QWidget>> m_seen;
    bool m_bExitChosen = false;
};

} // namespace

class PlayedUserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "PlayedUser.json")
public:
    // The application deletes the object as it ends.
    QObject* create(const QString&, const QString&) override { return new PlayedUser; }
};

#include "PlayedUser.moc"
